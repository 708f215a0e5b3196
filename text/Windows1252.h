// The rule for what a welcome-message line may hold: the single-byte
// Windows-1252 code of each character, in composed form, with no control
// characters. Every front-end decides through these functions. Text is
// UTF-16, as both windows' toolkits hold it; Utf.h, included here, brings
// it from and to the UTF-8 of the core and the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Utf.h"

namespace kelvra {

// `text` in composed form (NFC), so that "e" followed by a combining acute
// accent counts as the one "é" it shows and is stored as one byte.
std::u16string Composed(std::u16string_view text);

struct RefusedCharacter {
    // NoPlainForm: only when plain letters were asked for (PlainText).
    enum class Reason { NotInCharacterSet, ControlCharacter, NoPlainForm };
    char32_t character;
    Reason reason;
    // Index, in UTF-16 units, of the character's first unit in the text.
    std::size_t position;

    friend bool operator==(const RefusedCharacter&, const RefusedCharacter&) = default;
};

// The first character of `text` (taken as it stands) that cannot be
// stored: one without a Windows-1252 code, or a control character, which
// would not show as itself.
std::optional<RefusedCharacter> FindRefusedCharacter(std::u16string_view text);

// Why `refused` cannot be stored, in Portuguese, naming the character.
std::u16string RefusalText(const RefusedCharacter& refused);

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
std::string ToWindows1252(std::u16string_view text);

// Stored bytes for reading: each byte's Windows-1252 character, or "\xNN"
// (two lower-case hex digits) for a byte that is no printable character (a
// control byte, or one of the five codes without a character), so that the
// text is always safe to print and says what is there.
std::u16string FromWindows1252(std::string_view bytes);

// Whether every byte of `bytes` is a printable character's code, which
// FromWindows1252 shows as itself and a line may hold.
bool HoldsOnlyCharacters(std::string_view bytes);

// "\xNN" for a byte, two lower-case hex digits.
std::u16string ByteEscape(unsigned char byte);

}  // namespace kelvra
