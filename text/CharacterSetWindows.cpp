// The character rule's system part on Windows: the system's own code page
// 1252 and Unicode normalisation (normaliz.dll).
#include <windows.h>

#include <winnls.h>

#include <limits>
#include <stdexcept>

#include "CharacterSet.h"
#include "Utf.h"

namespace kelvra::charset {
namespace {

constexpr UINT Windows1252 = 1252;

int Units(std::u16string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("text too long");
    }
    return static_cast<int>(text.size());
}

}  // namespace

std::u16string Normalized(std::u16string_view text, Form form) {
    if (text.empty()) {
        return {};
    }
    const NORM_FORM norm = form == Form::Composed     ? NormalizationC
                           : form == Form::Decomposed ? NormalizationD
                                                      : NormalizationKD;
    // The first call estimates; a second is needed when the estimate was short.
    int room = NormalizeString(norm, Wide(text), Units(text), nullptr, 0);
    for (int attempt = 0; attempt < 4 && room > 0; ++attempt) {
        std::u16string result(static_cast<std::size_t>(room), u'\0');
        const int written = NormalizeString(norm, Wide(text), Units(text),
                                            reinterpret_cast<wchar_t*>(result.data()), room);
        if (written > 0) {
            result.resize(static_cast<std::size_t>(written));
            return result;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            break;
        }
        room = -written;
    }
    // A lone surrogate or other unnormalisable text: kept as it stands, so
    // that the rule refuses it by name.
    return std::u16string(text);
}

std::optional<char> Windows1252Code(std::u16string_view character) {
    char byte[4] = {};
    BOOL usedDefault = FALSE;
    // Without WC_NO_BEST_FIT_CHARS "ő" would quietly become "o".
    const int written =
        WideCharToMultiByte(Windows1252, WC_NO_BEST_FIT_CHARS, Wide(character), Units(character),
                            byte, sizeof byte, nullptr, &usedDefault);
    if (written != 1 || usedDefault) {
        return std::nullopt;
    }
    return byte[0];
}

std::optional<char16_t> Windows1252Character(char byte) {
    wchar_t character[2] = {};
    const int written =
        MultiByteToWideChar(Windows1252, MB_ERR_INVALID_CHARS, &byte, 1, character, 2);
    if (written != 1) {
        return std::nullopt;
    }
    return static_cast<char16_t>(character[0]);
}

bool IsNonSpacingMark(char16_t unit) {
    WORD type = 0;
    const wchar_t wide = static_cast<wchar_t>(unit);
    return GetStringTypeW(CT_CTYPE3, &wide, 1, &type) && (type & C3_NONSPACING) != 0;
}

}  // namespace kelvra::charset
