// The console font the game draws its text with: 256 glyphs of 8 × 8, one
// per byte, and the colours of the game's palette.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace kelvra {

struct Rgb {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr int GlyphSide = 8;
// The font is one picture of 16 × 16 glyphs, in byte order.
inline constexpr int FontSide = 16 * GlyphSide;
inline constexpr std::size_t FontPixels = std::size_t{FontSide} * FontSide;
inline constexpr std::size_t PaletteBytes = 256 * 3;

struct ConsoleFont {
    // FontSide × FontSide palette indices, row by row; index 0 is
    // transparent, as the game draws it.
    std::vector<unsigned char> pixels = std::vector<unsigned char>(FontPixels);
    std::array<Rgb, 256> palette{};

    unsigned char PixelOf(unsigned char glyph, int x, int y) const {
        const int row = glyph / 16 * GlyphSide + y;
        const int column = glyph % 16 * GlyphSide + x;
        return pixels[static_cast<std::size_t>(row) * FontSide + column];
    }
};

// The project's own font, for a server whose data the game's font is not
// found in: the same meaning per byte, white, bronze and gold.
ConsoleFont OwnConsoleFont();

}  // namespace kelvra
