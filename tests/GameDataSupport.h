// Game data made by the tests, and pictures read back cell by cell: no data
// of the original game anywhere. Each glyph of the font made here names
// its own index (a full left column, a full bottom row, and in its inside a
// 3 × 3 grid of 2 × 2 cells holding the index's 8 bits and a parity cell),
// so that a cell of a picture tells which glyph was drawn there.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ConsoleFont.h"

namespace kelvra::testing {

// The palette's entries the glyphs are drawn in: one for 0-127, one for
// 128-255.
inline constexpr int LowGlyphColour = 200;
inline constexpr int HighGlyphColour = 201;
inline constexpr Rgb LowRgb{200, 200, 200};
inline constexpr Rgb HighRgb{200, 120, 40};

std::string SelfNamingConchars();
// 256 colours; `shade` sets the glyphs' two, so that two palettes differ.
std::string TestPalette(unsigned char shade = 0);

using Entries = std::vector<std::pair<std::string, std::string>>;
std::string Wad(const Entries& lumps);
std::string Pack(const Entries& files);
// A pack as a server holds one: gfx.wad with conchars, and gfx/palette.lmp.
std::string GamePack(unsigned char shade = 0);

// One cell of a picture as read back: the glyph it shows (-1: empty, -2: a
// glyph of no index) and the colour of its lit pixels.
struct ReadCell {
    int glyph = -1;
    Rgb colour;
};

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};
DecodedPicture DecodePng(std::string_view png);

// The 5 × 40 cells of a picture at `scale`: lit is every pixel not of the
// colour most of the picture has (its background).
std::vector<std::vector<ReadCell>> ReadCells(const DecodedPicture& picture, int scale);

}  // namespace kelvra::testing
