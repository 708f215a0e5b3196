#include "Windows1252.h"

#include <QStringEncoder>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace kelvra {
namespace {

// `text` in Windows-1252, or nothing when a character has no code there or is
// a control character, which would not show as itself.
std::optional<std::string> Encode(const QString& text) {
    if (std::any_of(text.begin(), text.end(),
                    [](QChar character) { return character.category() == QChar::Other_Control; })) {
        return std::nullopt;
    }
    QStringEncoder encoder("windows-1252");
    const QByteArray encoded = encoder.encode(text);
    if (encoder.hasError() || encoded.size() != text.size()) {
        return std::nullopt;
    }
    return std::string(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

}  // namespace

std::string ToWindows1252(const QString& text) {
    auto encoded = Encode(text);
    if (!encoded) {
        // Shown to the user, should a field ever hold such a character.
        throw std::invalid_argument(
            "O texto contém um caractere que não pode ser gravado na mensagem");
    }
    return std::move(*encoded);
}

QValidator::State TMessageLineValidator::validate(QString& input, int& position) const {
    const QString composed = input.normalized(QString::NormalizationForm_C);
    if (composed != input) {
        position =
            static_cast<int>(input.left(position).normalized(QString::NormalizationForm_C).size());
        input = composed;
    }
    return Encode(input) ? Acceptable : Invalid;
}

}  // namespace kelvra
