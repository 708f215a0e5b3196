// UTF-8 and UTF-16, for every part of the program on every system: the
// one place that knows surrogates, and one policy for a lone one. Inside
// the program texts and names are UTF-8 (the core's, the command line's)
// or UTF-16 (the character rule's, the windows', the Windows API's).
//
// A lone surrogate (which Windows names and edit controls may hold, and no
// UTF-8 text can) is encoded as its own three bytes: whoever reads the
// result as UTF-8 refuses it at the very place, rather than reading a
// character nobody typed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvra {

constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The character that starts at `at` in `text`, and how many units it takes:
// a surrogate pair as one character of two, a lone surrogate as itself.
struct Utf16Character {
    char32_t character;
    std::size_t units;
};
constexpr Utf16Character Utf16CharacterAt(std::u16string_view text, std::size_t at) {
    if (IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
        return {0x10000 + ((char32_t{text[at]} - 0xD800) << 10) + (text[at + 1] - 0xDC00), 2};
    }
    return {text[at], 1};
}

// Where the first lone surrogate of `text` is, if any.
std::optional<std::size_t> FirstLoneSurrogate(std::u16string_view text);

void AppendUtf16(std::u16string& text, char32_t character);

// The index of the first byte of `text` that is not UTF-8 (an encoded
// surrogate, an overlong form and a sequence cut by the text's end
// included), if any.
std::optional<std::size_t> FirstNonUtf8Byte(std::string_view text);

// UTF-8 to UTF-16; a byte that is not UTF-8 becomes U+FFFD, one for each.
std::u16string FromUtf8(std::string_view text);
// UTF-8 to UTF-16, or nothing if any byte is not UTF-8: for names, where a
// replaced character would name another file.
std::optional<std::u16string> FromUtf8Exactly(std::string_view text);
// UTF-16 to UTF-8, a lone surrogate as its own three bytes.
std::string ToUtf8(std::u16string_view text);

#ifdef _WIN32
// UTF-16 text as the Windows API takes it (its wchar_t is a UTF-16 unit);
// `text` ends where its string does, in a 0.
inline const wchar_t* Wide(std::u16string_view text) {
    return reinterpret_cast<const wchar_t*>(text.data());
}
// UTF-8 for the Windows API, or nothing if any byte is not UTF-8, as
// FromUtf8Exactly.
std::optional<std::wstring> WideExactly(std::string_view text);
#endif

}  // namespace kelvra
