// The character rule's system part on Linux: Qt Core's code-page tables and
// Unicode normalisation.
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include "CharacterSet.h"

namespace kelvra::charset {
namespace {

// Borrows the characters without copying, so the result is good only while the memory behind
// `text` lives.
QStringView View(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::u16string Normalized(std::u16string_view text, Form form) {
    return View(text)
        .toString()
        .normalized(form == Form::Composed ? QString::NormalizationForm_C
                                           : QString::NormalizationForm_D)
        .toStdU16String();
}

std::optional<char> Windows1252Code(std::u16string_view character) {
    // A new encoder for each call, so no state or error is carried over from an earlier character.
    QStringEncoder encoder("windows-1252");
    const QByteArray encoded = encoder.encode(View(character));
    // The size test turns away empty input and text of several characters.
    if (encoder.hasError() || encoded.size() != 1) {
        return std::nullopt;
    }
    return encoded.front();
}

std::optional<char16_t> Windows1252Character(char byte) {
    QStringDecoder decoder("windows-1252");
    const QString character = decoder.decode(QByteArrayView(&byte, 1));
    // U+FFFD counts as a failure as well; no Windows-1252 byte stands for it, so no real character
    // is lost.
    if (decoder.hasError() || character.size() != 1 ||
        character.front() == QChar::ReplacementCharacter) {
        return std::nullopt;
    }
    return character.front().unicode();
}

bool IsNonSpacingMark(char16_t unit) {
    // Judges one UTF-16 unit alone: half of a surrogate pair has the surrogate category and gives
    // false.
    return QChar(unit).category() == QChar::Mark_NonSpacing;
}

std::u16string FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdU16String();
}

std::string ToUtf8(std::u16string_view text) {
    return View(text).toString().toStdString();
}

}  // namespace kelvra::charset
