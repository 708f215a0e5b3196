// The rule for what a welcome-message line may hold: the single-byte
// Windows-1252 code of each character, in composed form, with no control
// characters, and the game's glyphs as FTE's tools and clients write them
// (U+E000 + the byte). Every front-end decides through these functions. Text is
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
    // LineByte: U+E000 or U+E00A, the glyph characters of the two bytes no
    // line holds.
    enum class Reason { NotInCharacterSet, ControlCharacter, NoPlainForm, LineByte };
    char32_t character;
    Reason reason;
    // Index, in UTF-16 units, of the character's first unit in the text.
    std::size_t position;

    friend bool operator==(const RefusedCharacter&, const RefusedCharacter&) = default;
};

// The glyph characters: U+E000 + byte, the range FTE's compiler writes a
// string's glyphs in (`\[` as U+E010) and FTE's client and DarkPlaces draw
// as the game's font. U+E000 and U+E00A stand for no byte a line may hold:
// 0x00 ends the game's string, 0x0A breaks the line.
inline constexpr char16_t GlyphCharacterBase = 0xE000;

// The byte a glyph character stands for, or nothing for another character
// (U+E000 and U+E00A among them).
std::optional<unsigned char> GlyphCharacterByte(char32_t character);

// The character a field shows a stored byte as: its Windows-1252
// character, else its glyph character; nothing for 0x00 and 0x0A. Every
// byte has one, distinct from every other's.
std::optional<char16_t> FieldCharacter(unsigned char byte);

// `text` with each glyph character of a byte that has a Windows-1252
// character of its own made that character (U+E041 → 'A', U+E0E9 → 'é'),
// so that a field shows each byte in one way.
std::u16string WithOwnCharacters(std::u16string_view text);

// Whether `text` holds a glyph character.
bool HoldsGlyphCharacters(std::u16string_view text);

// The first character of `text` (taken as it stands) that cannot be
// stored: one without a Windows-1252 code or a glyph character's byte, or
// a control character, which would not show as itself.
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

// `text`, composed, in Windows-1252, one byte per character, a glyph
// character as its byte. Throws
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

// "U+00E9": a code point as Unicode names it, four hex digits at least.
std::u16string CodePointName(char32_t character);

// "\xNN" for a byte, two lower-case hex digits.
std::u16string ByteEscape(unsigned char byte);

// The byte of the first "\xNN" in `text` (two hex digits, either case),
// the way FromWindows1252 writes a byte that is no character, if any.
std::optional<unsigned char> FirstByteEscape(std::u16string_view text);

// A hex digit's value (0-9, a-f, A-F), or -1: every reader of hex digits
// reads them through this.
int HexDigitValue(char32_t unit) noexcept;

}  // namespace kelvra
