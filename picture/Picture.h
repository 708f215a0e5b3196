// The welcome message as the players will see it: the five stored lines
// drawn in the game's console font, as a client's console draws them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "ConsoleFont.h"

namespace kelvra {

enum class GameClient;

inline constexpr int PictureColumns = 40;
inline constexpr int PictureLines = 5;
inline constexpr int SmallestScale = 1;
inline constexpr int LargestScale = 8;
inline constexpr int UsualScale = 2;

struct Picture {
    int width = 0;
    int height = 0;
    // Red, green and blue of each pixel, row by row.
    std::vector<unsigned char> rgb;
    // The flat background: a colour no glyph of the picture is drawn in.
    Rgb background;

    Rgb At(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }
};

// The stored lines (each a slot of 40 bytes, as the file holds them
// followed by a line break) as `client` draws them: at scale 1, 320 × 40
// pixels, the cell of column c of line r at (8c, 8r); at scale N each
// pixel N × N. The game view's rule: the codes the client reads take no
// cell and colour what follows, a byte it does not draw leaves its cell
// empty, and so do the spaces 0x20 and 0xA0, a 0x00 ends the message, a
// 0x0A starts a new line.
Picture DrawMessage(std::span<const std::string> slots, const ConsoleFont& font, GameClient client,
                    int scale = 1);

// The picture as a PNG file's bytes.
std::string EncodePng(const Picture& picture);

}  // namespace kelvra
