// The rule for what a welcome-message line may hold: the single-byte
// Windows-1252 code of each character, in composed form, with no control
// characters. Every front-end decides through these functions.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvra {

// `text` in composed form (NFC), so that "e" followed by a combining acute
// accent counts as the one "é" it shows and is stored as one byte.
QString Composed(QStringView text);

struct RefusedCharacter {
    enum class Reason { NotInCharacterSet, ControlCharacter };
    char32_t character;
    Reason reason;
    // Index, in UTF-16 units, of the character's first unit in the text.
    qsizetype position;
};

// The first character of `text` (taken as it stands) that cannot be
// stored: one without a Windows-1252 code, or a control character, which
// would not show as itself.
std::optional<RefusedCharacter> FindRefusedCharacter(QStringView text);

// Why `refused` cannot be stored, in Portuguese, naming the character.
QString RefusalText(const RefusedCharacter& refused);

// Thrown by ToWindows1252; what() is RefusalText in UTF-8.
class LineRefused : public std::invalid_argument {
  public:
    explicit LineRefused(const RefusedCharacter& refused);
    const RefusedCharacter& refused() const noexcept { return refused_; }

  private:
    RefusedCharacter refused_;
};

// `text`, composed, in Windows-1252, one byte per character. Throws
// LineRefused rather than substituting or dropping a character.
std::string ToWindows1252(QStringView text);

// Stored bytes for reading: each byte's Windows-1252 character, or "\xNN"
// (two lower-case hex digits) for a byte that is no printable character (a
// control byte, or one of the five codes without a character), so that the
// text is always safe to print and says what is there.
QString FromWindows1252(std::string_view bytes);

}  // namespace kelvra
