#include "GameView.h"

#include "Windows1252.h"

namespace kelvra {
namespace {

// The Windows-1252 code of a character the rule accepts.
unsigned char CodeOf(QChar character) {
    return static_cast<unsigned char>(ToWindows1252(QStringView(&character, 1)).front());
}

QString GlyphText(GameGlyph glyph) {
    if (glyph.code < 0x20 || glyph.code == 0x7F) {
        return QStringLiteral("\\x%1").arg(glyph.code, 2, 16, QLatin1Char('0'));
    }
    return QString(QChar(glyph.code));
}

}  // namespace

std::optional<QChar> FirstRecolouredCharacter(QStringView text) {
    for (const QChar character : text) {
        if (!FindRefusedCharacter(QStringView(&character, 1)) && CodeOf(character) >= 0x80) {
            return character;
        }
    }
    return std::nullopt;
}

QString GameViewText(QChar character) {
    const GameGlyph glyph = AsTheGameDraws(CodeOf(character));
    if (glyph.code < 0x20) {
        return QStringLiteral(
                   "No jogo, \"%1\" aparece como um símbolo do próprio jogo (%2) em "
                   "cor de bronze")
            .arg(character)
            .arg(GlyphText(glyph));
    }
    return QStringLiteral("No jogo, \"%1\" aparece como \"%2\" em cor de bronze")
        .arg(character)
        .arg(GlyphText(glyph));
}

QString AsTheGameShows(std::string_view bytes, bool colour) {
    QString shown;
    bool inBronze = false;
    for (const char byte : bytes) {
        const GameGlyph glyph = AsTheGameDraws(static_cast<unsigned char>(byte));
        if (colour && glyph.bronze != inBronze) {
            shown += glyph.bronze ? QStringLiteral("\x1b[33m") : QStringLiteral("\x1b[0m");
            inBronze = glyph.bronze;
        }
        shown += GlyphText(glyph);
    }
    if (inBronze) {
        shown += QStringLiteral("\x1b[0m");
    }
    return shown;
}

QString WithoutAccents(QStringView text) {
    QString plain;
    for (const QChar character : text.toString().normalized(QString::NormalizationForm_D)) {
        if (character.category() != QChar::Mark_NonSpacing) {
            plain += character;
        }
    }
    return plain.normalized(QString::NormalizationForm_C);
}

}  // namespace kelvra
