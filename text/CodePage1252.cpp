// Windows-1252 from the code page's published table, the same on every
// system: bytes 0x00-0x7F and 0xA0-0xFF are the same code points, and 32
// codes between them.
#include <array>

#include "CharacterSet.h"

namespace kelvra::charset {
namespace {

// Bytes 0x80-0x9F; 0 for the five codes without a character.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

std::optional<char> Windows1252Code(std::u16string_view character) {
    if (character.size() != 1) {
        return std::nullopt;
    }
    const char16_t unit = character.front();
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        return static_cast<char>(unit);
    }
    for (std::size_t at = 0; at < High.size(); ++at) {
        if (High[at] != 0 && High[at] == unit) {
            return static_cast<char>(0x80 + at);
        }
    }
    return std::nullopt;
}

std::optional<char16_t> Windows1252Character(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x80 || code >= 0xA0) {
        return static_cast<char16_t>(code);
    }
    if (const char16_t character = High[code - 0x80]; character != 0) {
        return character;
    }
    return std::nullopt;
}

}  // namespace kelvra::charset
