/*
 * Turns UTF-16 text into single Windows-1252 bytes and back, and words in Portuguese why a
 * character is turned down. On the way in, ToWindows1252 composes the text, has
 * FindRefusedCharacter scan it, and encodes only if the scan finds nothing. On the way out there
 * are two readings: FieldCharacter gives a byte without a printable character a glyph character
 * that encodes back to it, while FromWindows1252 spells such a byte as an escape. The functions
 * keep no state between calls.
 */
#include "Windows1252.h"

#include <algorithm>

#include "CharacterSet.h"

namespace kelvra {
namespace {

// Unicode's control characters (general category Cc): C0, DEL and C1.
constexpr bool IsControl(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

// Digits are taken from the low end and put in front. `digits` is a minimum, not a limit: with 4,
// 0xE9 gives "00E9", while 0x1F600 keeps all five digits.
std::u16string HexDigits(unsigned value, int digits, bool upper) {
    const char* hex = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string text;
    for (unsigned rest = value; rest != 0 || digits > 0; rest >>= 4, --digits) {
        text.insert(text.begin(), static_cast<char16_t>(hex[rest & 0xF]));
    }
    return text;
}

}  // namespace

std::u16string CodePointName(char32_t character) {
    return u"U+" + HexDigits(character, 4, true);
}

std::u16string Composed(std::u16string_view text) {
    return charset::Normalized(text, charset::Form::Composed);
}

std::optional<unsigned char> GlyphCharacterByte(char32_t character) {
    // Accepts U+E001 to U+E0FF but for U+E00A, so the subtraction below fits a byte: U+E041 gives
    // 0x41.
    if (character <= GlyphCharacterBase || character > GlyphCharacterBase + 0xFF ||
        character == GlyphCharacterBase + 0x0A) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(character - GlyphCharacterBase);
}

std::optional<char16_t> FieldCharacter(unsigned char byte) {
    if (byte == 0x00 || byte == 0x0A) {
        return std::nullopt;
    }
    const auto character = charset::Windows1252Character(static_cast<char>(byte));
    // A control character takes the same way as a byte without a character: 0x09 becomes U+E009
    // and 0x81 becomes U+E081, while 0x80 stays the euro sign.
    if (character && !IsControl(*character)) {
        return character;
    }
    return static_cast<char16_t>(GlyphCharacterBase + byte);
}

std::u16string WithOwnCharacters(std::u16string_view text) {
    std::u16string own(text);
    for (char16_t& unit : own) {
        if (const auto byte = GlyphCharacterByte(unit)) {
            // GlyphCharacterByte yields neither 0x00 nor 0x0A, the two bytes FieldCharacter has no
            // answer for, so there is a value to dereference. One unit replaces one unit, so
            // positions in the text stay the same.
            unit = *FieldCharacter(*byte);
        }
    }
    return own;
}

bool HoldsGlyphCharacters(std::u16string_view text) {
    return std::ranges::any_of(text,
                               [](char16_t unit) { return GlyphCharacterByte(unit).has_value(); });
}

std::optional<RefusedCharacter> FindRefusedCharacter(std::u16string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto [character, units] = Utf16CharacterAt(text, at);
        // Asked first, because glyph characters have no Windows-1252 code and the last test would
        // refuse them.
        if (GlyphCharacterByte(character)) {
            at += units;
            continue;
        }
        // The two glyph characters GlyphCharacterByte leaves out. Tested before the code page, so
        // that they get their own reason and not NotInCharacterSet.
        if (character == GlyphCharacterBase || character == GlyphCharacterBase + 0x0A) {
            return RefusedCharacter{character, RefusedCharacter::Reason::LineByte, at};
        }
        // Must come before the code page test: a control character such as tab has a Windows-1252
        // code, so that test alone could let it through.
        if (IsControl(character)) {
            return RefusedCharacter{character, RefusedCharacter::Reason::ControlCharacter, at};
        }
        // All units of the character are passed together, so a surrogate pair is judged, and
        // skipped, as one character.
        if (!charset::Windows1252Code(text.substr(at, units))) {
            return RefusedCharacter{character, RefusedCharacter::Reason::NotInCharacterSet, at};
        }
        at += units;
    }
    return std::nullopt;
}

std::u16string RefusalText(const RefusedCharacter& refused) {
    if (refused.reason == RefusedCharacter::Reason::ControlCharacter) {
        return u"O caractere de controle " + CodePointName(refused.character) +
               u" não pode ser gravado na mensagem";
    }
    if (refused.reason == RefusedCharacter::Reason::LineByte) {
        return u"O caractere " + CodePointName(refused.character) +
               (refused.character == GlyphCharacterBase
                    ? u" representa o byte 0x00, que acaba a mensagem do jogo,"
                    : u" representa o byte 0x0A, que quebra a linha,") +
               u" e não pode ser gravado na mensagem";
    }
    // Only the reasons left here quote the character itself; the two above give just its code
    // point, since it would not show as itself.
    std::u16string character;
    AppendUtf16(character, refused.character);
    const std::u16string named =
        u"O caractere \"" + character + u"\" (" + CodePointName(refused.character) + u")";
    if (refused.reason == RefusedCharacter::Reason::NoPlainForm) {
        return named + u" não tem forma em letras simples (ASCII)";
    }
    return named + u" não existe no conjunto de caracteres da mensagem (Windows-1252)";
}

// The base is built before refused_, so its text comes from the parameter and not from the member.
LineRefused::LineRefused(const RefusedCharacter& refused)
    : std::invalid_argument(ToUtf8(RefusalText(refused))), refused_(refused) {}

std::string ToWindows1252(std::u16string_view text) {
    const std::u16string composed = Composed(text);
    if (const auto refused = FindRefusedCharacter(composed)) {
        // The position counts units of the composed text, which can differ from the caller's:
        // after "e" and a combining accent it is one lower.
        throw LineRefused(*refused);
    }
    // Nothing refused: every unit is a character of the code page.
    std::string bytes;
    bytes.reserve(composed.size());
    // Single units are enough: a character that needs two has no Windows-1252 code and was refused
    // above.
    for (std::size_t at = 0; at < composed.size(); ++at) {
        if (const auto byte = GlyphCharacterByte(composed[at])) {
            bytes.push_back(static_cast<char>(*byte));
            continue;
        }
        bytes.push_back(*charset::Windows1252Code(std::u16string_view(composed).substr(at, 1)));
    }
    return bytes;
}

std::u16string ByteEscape(unsigned char byte) {
    return u"\\x" + HexDigits(byte, 2, false);
}

int HexDigitValue(char32_t unit) noexcept {
    return unit >= U'0' && unit <= U'9'   ? int(unit - U'0')
           : unit >= U'a' && unit <= U'f' ? int(unit - U'a' + 10)
           : unit >= U'A' && unit <= U'F' ? int(unit - U'A' + 10)
                                          : -1;
}

std::optional<unsigned char> FirstByteEscape(std::u16string_view text) {
    // An escape takes four units. Adding to `at`, rather than subtracting from the size, keeps a
    // text shorter than that from wrapping the unsigned count. In "a\x1f" the match is at 1 and
    // gives 1 * 16 + 15 = 31.
    for (std::size_t at = 0; at + 3 < text.size(); ++at) {
        if (text[at] == u'\\' && text[at + 1] == u'x' && HexDigitValue(text[at + 2]) >= 0 &&
            HexDigitValue(text[at + 3]) >= 0) {
            return static_cast<unsigned char>(HexDigitValue(text[at + 2]) * 16 +
                                              HexDigitValue(text[at + 3]));
        }
    }
    return std::nullopt;
}

namespace {

// The character a byte shows as, or nothing for a byte no line may hold.
std::optional<char16_t> PrintableCharacter(char byte) {
    const auto character = charset::Windows1252Character(byte);
    if (!character || IsControl(*character)) {
        return std::nullopt;
    }
    return character;
}

}  // namespace

// Shares its test with FromWindows1252, so it is true just when that function writes no escape;
// empty input counts as true.
bool HoldsOnlyCharacters(std::string_view bytes) {
    for (const char byte : bytes) {
        if (!PrintableCharacter(byte)) {
            return false;
        }
    }
    return true;
}

std::u16string FromWindows1252(std::string_view bytes) {
    std::u16string text;
    for (const char byte : bytes) {
        const auto character = PrintableCharacter(byte);
        if (!character) {
            text += ByteEscape(static_cast<unsigned char>(byte));
        } else {
            text += *character;
        }
    }
    return text;
}

}  // namespace kelvra
