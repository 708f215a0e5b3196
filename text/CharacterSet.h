// What the character rule asks of the system's text library: normalisation
// and categories, one implementation per system (utf8proc on Linux, the
// Windows API on Windows); and Windows-1252, one table for every system
// (CodePage1252.cpp).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvra::charset {

// NFC and NFKD.
enum class Form { Composed, CompatibilityDecomposed };

std::u16string Normalized(std::u16string_view text, Form form);

// The Windows-1252 byte of one character (one or two UTF-16 units), or
// nothing when the code page has none: never a best-fit substitute.
std::optional<char> Windows1252Code(std::u16string_view character);

// The character of a Windows-1252 byte, or nothing for the five codes
// without one.
std::optional<char16_t> Windows1252Character(char byte);

// A combining mark that takes no room of its own (an accent).
bool IsNonSpacingMark(char16_t unit);

}  // namespace kelvra::charset
