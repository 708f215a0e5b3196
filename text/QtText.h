// The character rule's UTF-16 text as Qt holds it, for the Qt front-ends:
// the same units, no conversion.
#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

namespace kelvra {

inline std::u16string_view AsUtf16(QStringView text) {
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

inline QString AsQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString Utf8AsQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace kelvra
