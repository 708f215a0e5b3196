#include "Windows1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kelvra {
namespace {

// The byte for one character, or nothing when Windows-1252 has no code for it.
std::optional<char> CodeOf(QStringView character) {
    QStringEncoder encoder("windows-1252");
    const QByteArray encoded = encoder.encode(character);
    if (encoder.hasError() || encoded.size() != 1) {
        return std::nullopt;
    }
    return encoded.front();
}

QString CodePointName(char32_t character) {
    return QStringLiteral("U+%1")
        .arg(static_cast<uint>(character), 4, 16, QLatin1Char('0'))
        .toUpper();
}

}  // namespace

QString Composed(QStringView text) {
    return text.toString().normalized(QString::NormalizationForm_C);
}

std::optional<RefusedCharacter> FindRefusedCharacter(QStringView text) {
    for (qsizetype at = 0; at < text.size();) {
        const bool pair =
            text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const char32_t character =
            pair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
        if (QChar::category(character) == QChar::Other_Control) {
            return RefusedCharacter{character, RefusedCharacter::Reason::ControlCharacter, at};
        }
        if (!CodeOf(text.mid(at, units))) {
            return RefusedCharacter{character, RefusedCharacter::Reason::NotInCharacterSet, at};
        }
        at += units;
    }
    return std::nullopt;
}

QString RefusalText(const RefusedCharacter& refused) {
    if (refused.reason == RefusedCharacter::Reason::ControlCharacter) {
        return QStringLiteral("O caractere de controle %1 não pode ser gravado na mensagem")
            .arg(CodePointName(refused.character));
    }
    const char32_t character[] = {refused.character};
    return QStringLiteral(
               "O caractere \"%1\" (%2) não existe no conjunto de caracteres da "
               "mensagem (Windows-1252)")
        .arg(QString::fromUcs4(character, 1), CodePointName(refused.character));
}

LineRefused::LineRefused(const RefusedCharacter& refused)
    : std::invalid_argument(RefusalText(refused).toStdString()), refused_(refused) {}

std::string ToWindows1252(QStringView text) {
    const QString composed = Composed(text);
    if (const auto refused = FindRefusedCharacter(composed)) {
        throw LineRefused(*refused);
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(composed.size()));
    for (const QChar character : composed) {
        bytes.push_back(*CodeOf(QStringView(&character, 1)));
    }
    return bytes;
}

QString FromWindows1252(std::string_view bytes) {
    QString text;
    for (const char byte : bytes) {
        QStringDecoder decoder("windows-1252");
        const QString character = decoder.decode(QByteArrayView(&byte, 1));
        if (decoder.hasError() || character.size() != 1 || FindRefusedCharacter(character)) {
            text += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(byte), 2, 16,
                                                QLatin1Char('0'));
        } else {
            text += character;
        }
    }
    return text;
}

}  // namespace kelvra
