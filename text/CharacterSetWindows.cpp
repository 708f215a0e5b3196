// The character rule's system part on Windows: Unicode normalisation
// (normaliz.dll) and categories.
#include <windows.h>

#include <winnls.h>

#include <limits>
#include <stdexcept>

#include "CharacterSet.h"
#include "Utf.h"

namespace kelvra::charset {
namespace {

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
    const NORM_FORM norm = form == Form::Composed ? NormalizationC : NormalizationKD;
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

bool IsNonSpacingMark(char16_t unit) {
    WORD type = 0;
    const wchar_t wide = static_cast<wchar_t>(unit);
    return GetStringTypeW(CT_CTYPE3, &wide, 1, &type) && (type & C3_NONSPACING) != 0;
}

}  // namespace kelvra::charset
