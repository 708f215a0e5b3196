#include "Windows1252.h"

#include <QStringEncoder>

#include <stdexcept>

namespace kelvra {
namespace {

constexpr const char* Charset = "windows-1252";

}  // namespace

bool IsMessageCharacter(QChar character) {
    if (character.category() == QChar::Other_Control) {
        return false;
    }
    QStringEncoder encoder(Charset);
    const QByteArray encoded = encoder.encode(QStringView(&character, 1));
    return !encoder.hasError() && encoded.size() == 1;
}

std::string ToWindows1252(const QString& text) {
    for (const QChar character : text) {
        if (!IsMessageCharacter(character)) {
            // Shown to the user, should a field ever hold such a character.
            throw std::invalid_argument(
                QStringLiteral("O caractere U+%1 não pode ser gravado na mensagem")
                    .arg(QString::number(character.unicode(), 16).toUpper(), 4, QLatin1Char('0'))
                    .toStdString());
        }
    }
    QStringEncoder encoder(Charset);
    const QByteArray encoded = encoder.encode(text);
    return {encoded.constData(), static_cast<std::size_t>(encoded.size())};
}

QValidator::State TMessageLineValidator::validate(QString& input, int& position) const {
    const QString composed = input.normalized(QString::NormalizationForm_C);
    if (composed != input) {
        position =
            static_cast<int>(input.left(position).normalized(QString::NormalizationForm_C).size());
        input = composed;
    }
    for (const QChar character : input) {
        if (!IsMessageCharacter(character)) {
            return Invalid;
        }
    }
    return Acceptable;
}

}  // namespace kelvra
