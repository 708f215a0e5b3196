#include "ConsoleFont.h"

namespace kelvra {
namespace {

struct OwnGlyph {
    // 0 white, 1 bronze, 2 gold.
    int colour;
    // Eight rows, the leftmost pixel in the highest bit.
    std::array<unsigned char, GlyphSide> rows;
};

constexpr OwnGlyph OwnGlyphs[256] = {
#include "OwnFont.inc"
};

// The palette's entries of the three colours: near the game's own.
constexpr Rgb OwnColours[3] = {{220, 220, 220}, {184, 120, 60}, {240, 196, 48}};

}  // namespace

ConsoleFont OwnConsoleFont() {
    ConsoleFont font;
    for (int colour = 0; colour < 3; ++colour) {
        font.palette[static_cast<std::size_t>(colour + 1)] = OwnColours[colour];
    }
    for (int glyph = 0; glyph < 256; ++glyph) {
        const OwnGlyph& own = OwnGlyphs[glyph];
        for (int y = 0; y < GlyphSide; ++y) {
            for (int x = 0; x < GlyphSide; ++x) {
                if (own.rows[static_cast<std::size_t>(y)] & (0x80 >> x)) {
                    const int row = glyph / 16 * GlyphSide + y;
                    const int column = glyph % 16 * GlyphSide + x;
                    font.pixels[static_cast<std::size_t>(row) * FontSide + column] =
                        static_cast<unsigned char>(own.colour + 1);
                }
            }
        }
    }
    return font;
}

}  // namespace kelvra
