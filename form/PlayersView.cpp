/*
 * Field texts become file bytes laid out in slots, and DrawMessage draws those slots in the found
 * font, for one client, at a whole-number scale. A symbol's picture takes the same path with a
 * one-byte slot, then is cropped to its glyph.
 */
#include "PlayersView.h"

#include <algorithm>

#include "Utf.h"
#include "Windows1252.h"

namespace kelvra::form {

WelcomeMessage::Lines SlotsOfFields(const FieldTexts& texts) {
    WelcomeMessage::Lines slots;
    for (std::size_t line = 0; line < slots.size(); ++line) {
        // A field holds no character the file cannot; one that slipped in
        // would show as '?' here, never stop the drawing.
        std::u16string text = texts[line];
        // Each pass replaces one refused character, so ToWindows1252 gets a text without any.
        while (const auto refused = FindRefusedCharacter(text)) {
            text[refused->position] = u'?';
        }
        std::string bytes = ToWindows1252(text);
        // Cut after conversion, when one byte is one character.
        bytes.resize(std::min(bytes.size(), MessageLineWidth));
        slots[line] = LayOutLine(bytes);
    }
    return slots;
}

int PictureScaleFor(int dpi) {
    // Rounds dpi / 48 to the nearest whole before clamping: 119 gives 143 / 48 = 2, 120 gives 144
    // / 48 = 3.
    return std::clamp((dpi + 24) / 48, SmallestScale, LargestScale);
}

std::u16string FontDescription(const FoundFont& found, GameClient client) {
    std::u16string text;
    if (found.glyphsFrom.empty()) {
        text = u"Na fonte do próprio Kelvra Admin: a do jogo não foi encontrada.";
        if (!found.warnings.empty()) {
            // The first warning replaces the general sentence; later ones are not shown.
            text = FromUtf8(found.warnings.front());
        }
    } else {
        text = u"Na fonte do servidor: " + FromUtf8(found.glyphsFrom) + u".";
    }
    text += client == GameClient::Fte ? u" Como o FTE desenha." : u" Como o ezquake desenha.";
    return text;
}

Picture PlayersPicture(const FieldTexts& texts, const FoundFont& found, GameClient client,
                       int scale) {
    return DrawMessage(SlotsOfFields(texts), found.font, client, scale);
}

Picture SymbolPicture(const FoundFont& found, unsigned char byte, int scale) {
    const std::string slot(1, static_cast<char>(byte));
    const Picture message =
        DrawMessage(std::span(&slot, 1), found.font, GameClient::Ezquake, scale);
    Picture symbol{GlyphSide * scale, GlyphSide * scale, {}, message.background};
    for (int y = 0; y < symbol.height; ++y) {
        // The stride is the whole message's width, at three bytes a pixel.
        const auto row = message.rgb.begin() + static_cast<std::ptrdiff_t>(y) * message.width * 3;
        symbol.rgb.insert(symbol.rgb.end(), row, row + symbol.width * 3);
    }
    return symbol;
}

}  // namespace kelvra::form
