// The character rule's system part on Linux: utf8proc for Unicode
// normalisation, categories and UTF-8, and Windows-1252 from the code page's
// published table (bytes 0x00-0x7F and 0xA0-0xFF are the same code points).
#include <utf8proc.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "CharacterSet.h"

namespace kelvra::charset {
namespace {

// Bytes 0x80-0x9F; 0 for the five codes without a character.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr char32_t Replacement = 0xFFFD;

constexpr bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void AppendUtf16(std::u16string& text, char32_t character) {
    if (character >= 0x10000) {
        text += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
        text += static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    } else {
        text += static_cast<char16_t>(character);
    }
}

// Each character of UTF-16 text in turn. A lone surrogate comes as `lone`;
// without one, it cuts the visit short and the answer is false.
template <typename Visit>
bool ForEachCharacter(std::u16string_view text, Visit visit, char32_t lone = 0) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t character = text[at];
        if (IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
            character = 0x10000 + ((char32_t{text[at]} - 0xD800) << 10) + (text[at + 1] - 0xDC00);
            ++at;
        } else if (IsHighSurrogate(text[at]) || IsLowSurrogate(text[at])) {
            if (lone == 0) {
                return false;
            }
            character = lone;
        }
        visit(character);
    }
    return true;
}

// Each character of UTF-8 text in turn, and the index of each byte that
// cannot be UTF-8, which is skipped.
template <typename Visit, typename Invalid>
void ForEachUtf8Character(std::string_view text, Visit visit, Invalid invalid) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        utf8proc_int32_t character = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(
            bytes + at, static_cast<utf8proc_ssize_t>(text.size() - at), &character);
        if (length <= 0) {
            invalid(at);
            ++at;
        } else {
            visit(static_cast<char32_t>(character));
            at += static_cast<std::size_t>(length);
        }
    }
}

void AppendUtf8(std::string& text, char32_t character) {
    utf8proc_uint8_t bytes[4];
    const auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(character), bytes);
    text.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

struct FreeMalloced {
    void operator()(utf8proc_uint8_t* bytes) const noexcept { std::free(bytes); }
};

}  // namespace

std::u16string Normalized(std::u16string_view text, Form form) {
    std::string utf8;
    // A lone surrogate is kept as it stands, so that the rule refuses it by
    // name rather than losing it here.
    if (!ForEachCharacter(text, [&utf8](char32_t character) { AppendUtf8(utf8, character); })) {
        return std::u16string(text);
    }
    int options = UTF8PROC_STABLE;
    switch (form) {
        case Form::Composed:
            options |= UTF8PROC_COMPOSE;
            break;
        case Form::Decomposed:
            options |= UTF8PROC_DECOMPOSE;
            break;
        case Form::CompatibilityDecomposed:
            options |= UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT;
            break;
    }
    utf8proc_uint8_t* mapped = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                     static_cast<utf8proc_ssize_t>(utf8.size()), &mapped,
                     static_cast<utf8proc_option_t>(options));
    const std::unique_ptr<utf8proc_uint8_t, FreeMalloced> owned(mapped);
    if (length < 0) {
        return std::u16string(text);
    }
    return FromUtf8(
        std::string_view(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length)));
}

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

bool IsNonSpacingMark(char16_t unit) {
    return utf8proc_category(unit) == UTF8PROC_CATEGORY_MN;
}

std::optional<std::size_t> InvalidUtf8At(std::string_view text) {
    std::optional<std::size_t> first;
    ForEachUtf8Character(
        text, [](char32_t) {}, [&first](std::size_t at) { first = first.value_or(at); });
    return first;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string result;
    result.reserve(text.size());
    // A byte that cannot be UTF-8 becomes U+FFFD, as every decoder does.
    ForEachUtf8Character(
        text, [&result](char32_t character) { AppendUtf16(result, character); },
        [&result](std::size_t) { AppendUtf16(result, Replacement); });
    return result;
}

std::string ToUtf8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    ForEachCharacter(
        text, [&result](char32_t character) { AppendUtf8(result, character); }, Replacement);
    return result;
}

}  // namespace kelvra::charset
