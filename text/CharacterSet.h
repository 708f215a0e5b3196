// What the character rule asks of the system's own text library: one
// implementation per system (Qt Core on Linux, the Windows API on Windows),
// so that neither converts a character set by hand.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvra::charset {

enum class Form { Composed, Decomposed };

std::u16string Normalized(std::u16string_view text, Form form);

// The Windows-1252 byte of one character (one or two UTF-16 units), or
// nothing when the code page has none: never a best-fit substitute.
std::optional<char> Windows1252Code(std::u16string_view character);

// The character of a Windows-1252 byte, or nothing for the five codes
// without one.
std::optional<char16_t> Windows1252Character(char byte);

// A combining mark that takes no room of its own (an accent).
bool IsNonSpacingMark(char16_t unit);

std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);

}  // namespace kelvra::charset
