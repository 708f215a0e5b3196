/*
 * Draws a message as the chosen client would show it, into an RGB picture of fixed columns and
 * lines, enlarged by a whole factor. DrawMessage joins the slots, has CellsAsDrawn lay them out,
 * and keeps the cells that leave a mark and fit. It then goes over the glyphs twice: once to
 * collect their colours, which settles the background, and once to paint them over it. The order
 * matters, since half-transparent glyphs are blended with that background.
 */
#include "Picture.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "GameView.h"

namespace kelvra {
namespace {

// The colour a glyph's pixel is drawn in: the palette's, times the tint.
Rgb Tinted(Rgb colour, const DrawnCell& cell) {
    // Computed in int, where 255 × 255 fits, and rounded down: a tint of 255 changes nothing, and
    // 184 under a tint of 128 gives 92.
    const auto times = [](unsigned char value, unsigned char tint) {
        return static_cast<unsigned char>(value * tint / 255);
    };
    return {times(colour.red, cell.tint[0]), times(colour.green, cell.tint[1]),
            times(colour.blue, cell.tint[2])};
}

Rgb HalfOver(Rgb colour, Rgb background) {
    // The sum is an int, so it does not wrap at 256; halves round down, 240 over 1 giving 120.
    const auto half = [](unsigned char one, unsigned char other) {
        return static_cast<unsigned char>((one + other) / 2);
    };
    return {half(colour.red, background.red), half(colour.green, background.green),
            half(colour.blue, background.blue)};
}

struct PlacedCell {
    int column;
    int line;
    DrawnCell cell;
};

}  // namespace

Picture DrawMessage(std::span<const std::string> slots, const ConsoleFont& font, GameClient client,
                    int scale) {
    scale = std::clamp(scale, SmallestScale, LargestScale);
    // As the file holds them: each slot followed by its line break.
    std::string message;
    for (const std::string& slot : slots) {
        message += slot;
        message += '\n';
    }
    // Cells beyond the last column or line are dropped here. The painting below relies on it, as
    // it writes into the buffer without checking bounds.
    std::vector<PlacedCell> placed;
    int line = 0;
    for (const std::vector<DrawnCell>& cells : CellsAsDrawn(message, client)) {
        for (std::size_t column = 0; column < cells.size() && column < PictureColumns; ++column) {
            // The clients draw nothing for a space, white or bronze,
            // whatever the font holds there.
            const unsigned char glyph = cells[column].glyph;
            if (!cells[column].empty && glyph != 0x20 && glyph != 0xA0 && line < PictureLines) {
                placed.push_back({static_cast<int>(column), line, cells[column]});
            }
        }
        ++line;
    }
    // The colours the glyphs are drawn in (a half-transparent one before
    // its blending); the background is the first colour from black up that
    // is none of them, so that every glyph's pixel stands out.
    std::set<std::tuple<int, int, int>> used;
    for (const PlacedCell& one : placed) {
        for (int y = 0; y < GlyphSide; ++y) {
            for (int x = 0; x < GlyphSide; ++x) {
                if (const unsigned char index = font.PixelOf(one.cell.glyph, x, y); index != 0) {
                    const Rgb colour = Tinted(font.palette[index], one.cell);
                    used.emplace(colour.red, colour.green, colour.blue);
                }
            }
        }
    }
    Picture picture;
    picture.width = PictureColumns * GlyphSide * scale;
    picture.height = PictureLines * GlyphSide * scale;
    // Counts up through blue, then green: shade 300 is green 1, blue 44. If black and (0, 0, 1)
    // are both in use, the background becomes (0, 0, 2).
    for (int shade = 0;; ++shade) {
        const Rgb candidate{0, static_cast<unsigned char>(shade / 256),
                            static_cast<unsigned char>(shade % 256)};
        if (!used.contains({candidate.red, candidate.green, candidate.blue})) {
            picture.background = candidate;
            break;
        }
    }
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    // Takes a pixel of the unscaled picture and fills its square of `scale` × `scale`: at scale 2,
    // pixel (3, 1) covers columns 6 and 7 of rows 2 and 3.
    const auto paint = [&picture, scale](int x, int y, Rgb colour) {
        for (int row = y * scale; row < (y + 1) * scale; ++row) {
            for (int column = x * scale; column < (x + 1) * scale; ++column) {
                const std::size_t at = (static_cast<std::size_t>(row) * picture.width + column) * 3;
                picture.rgb[at] = colour.red;
                picture.rgb[at + 1] = colour.green;
                picture.rgb[at + 2] = colour.blue;
            }
        }
    };
    // Dividing by `scale` gives back the unscaled size exactly, as both sides were multiplied by
    // it.
    for (int y = 0; y < picture.height / scale; ++y) {
        for (int x = 0; x < picture.width / scale; ++x) {
            paint(x, y, picture.background);
        }
    }
    for (const PlacedCell& one : placed) {
        for (int y = 0; y < GlyphSide; ++y) {
            for (int x = 0; x < GlyphSide; ++x) {
                const unsigned char index = font.PixelOf(one.cell.glyph, x, y);
                // Index 0 is transparent, so the background already painted there stays.
                if (index == 0) {
                    continue;
                }
                Rgb colour = Tinted(font.palette[index], one.cell);
                if (one.cell.halfAlpha) {
                    colour = HalfOver(colour, picture.background);
                }
                paint(one.column * GlyphSide + x, one.line * GlyphSide + y, colour);
            }
        }
    }
    return picture;
}

}  // namespace kelvra
