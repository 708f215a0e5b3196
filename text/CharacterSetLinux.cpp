// The character rule's system part on Linux: utf8proc for Unicode
// normalisation and categories.
#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "CharacterSet.h"
#include "Utf.h"

namespace kelvra::charset {
namespace {

struct FreeMalloced {
    void operator()(utf8proc_uint8_t* bytes) const noexcept { std::free(bytes); }
};

}  // namespace

std::u16string Normalized(std::u16string_view text, Form form) {
    // A lone surrogate is kept as it stands, so that the rule refuses it by
    // name rather than losing it here.
    if (FirstLoneSurrogate(text)) {
        return std::u16string(text);
    }
    const std::string utf8 = ToUtf8(text);
    int options = UTF8PROC_STABLE;
    switch (form) {
        case Form::Composed:
            options |= UTF8PROC_COMPOSE;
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

bool IsNonSpacingMark(char16_t unit) {
    return utf8proc_category(unit) == UTF8PROC_CATEGORY_MN;
}

}  // namespace kelvra::charset
