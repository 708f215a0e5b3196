/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Decoding goes through
 * Utf8CharacterAt, the strict judge of well-formed bytes: FirstNonUtf8Byte reports what it turns
 * down, and FromUtf8 replaces it. Encoding goes through AppendUtf8 and AppendUtf16, which check
 * nothing, so ToUtf8 can write a lone surrogate as bytes that the decoder here refuses.
 */
#include "Utf.h"

namespace kelvra {
namespace {

constexpr char32_t Replacement = 0xFFFD;

// The character whose UTF-8 sequence starts at `at`, and its length; a
// length of 0 when the byte there starts no well-formed sequence.
struct Utf8Character {
    char32_t character;
    std::size_t length;
};
Utf8Character Utf8CharacterAt(std::string_view text, std::size_t at) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and miss the
    // range tests below.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t character = 0;
    // The smallest character that needs this length: E0 80 AF decodes to 0x2F, below 0x800, and is
    // refused as overlong.
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, character = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, character = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, character = lead & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    if (at + length > text.size()) {
        return {0, 0};
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return {0, 0};
        }
        character = (character << 6) | (byte(at + i) & 0x3F);
    }
    // The upper limit is still needed after the lead test, since F4 can lead values up to
    // 0x13FFFF.
    if (character < least || character > 0x10FFFF || IsHighSurrogate(character) ||
        IsLowSurrogate(character)) {
        return {0, 0};
    }
    return {character, length};
}

// A surrogate takes the three-byte branch like its neighbours: 0xD800 becomes ED A0 80.
void AppendUtf8(std::string& text, char32_t character) {
    const auto put = [&text](char32_t bits) { text += static_cast<char>(bits); };
    if (character < 0x80) {
        put(character);
    } else if (character < 0x800) {
        put(0xC0 | (character >> 6));
        put(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        put(0xE0 | (character >> 12));
        put(0x80 | ((character >> 6) & 0x3F));
        put(0x80 | (character & 0x3F));
    } else {
        put(0xF0 | (character >> 18));
        put(0x80 | ((character >> 12) & 0x3F));
        put(0x80 | ((character >> 6) & 0x3F));
        put(0x80 | (character & 0x3F));
    }
}

}  // namespace

std::optional<std::size_t> FirstLoneSurrogate(std::u16string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto [character, units] = Utf16CharacterAt(text, at);
        // A pair comes back as 0x10000 or more, so a value still in the surrogate range has no
        // partner.
        if (IsHighSurrogate(character) || IsLowSurrogate(character)) {
            return at;
        }
        at += units;
    }
    return std::nullopt;
}

void AppendUtf16(std::u16string& text, char32_t character) {
    if (character >= 0x10000) {
        // U+1F600 leaves 0xF600, whose high bits 0x3D give D83D and low bits 0x200 give DE00.
        text += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
        text += static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    } else {
        text += static_cast<char16_t>(character);
    }
}

std::optional<std::size_t> FirstNonUtf8Byte(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8CharacterAt(text, at).length;
        if (length == 0) {
            return at;
        }
        at += length;
    }
    return std::nullopt;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string result;
    // Enough for any input: no sequence yields more units than it has bytes.
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [character, length] = Utf8CharacterAt(text, at);
        AppendUtf16(result, length == 0 ? Replacement : character);
        // Stepping one byte past a bad one keeps the loop moving and lets the next byte be tried
        // as a lead; a cut E2 82 gives two U+FFFD.
        at += length == 0 ? 1 : length;
    }
    return result;
}

std::optional<std::u16string> FromUtf8Exactly(std::string_view text) {
    // Tests whether an index was found, not its value, so a bad byte at 0 refuses too; empty text
    // gives an empty string.
    if (FirstNonUtf8Byte(text)) {
        return std::nullopt;
    }
    return FromUtf8(text);
}

std::string ToUtf8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [character, units] = Utf16CharacterAt(text, at);
        AppendUtf8(result, character);
        at += units;
    }
    return result;
}

#ifdef _WIN32
std::optional<std::wstring> WideExactly(std::string_view text) {
    const auto wide = FromUtf8Exactly(text);
    if (!wide) {
        return std::nullopt;
    }
    // Copies unit by unit, so surrogate pairs stay as they are.
    return std::wstring(wide->begin(), wide->end());
}
#endif

}  // namespace kelvra
