/*
 * Builds a font whose glyphs carry their own index, wraps it with a palette into archive bytes
 * held in strings, and reads a rendered PNG back into glyph indices. Both directions rest on one
 * bitmap function: the font maker paints its pattern, and the cell reader looks the same pattern
 * up in reverse, so a change to it keeps the two in step. The archive writers share a
 * little-endian integer helper. Nothing here touches the disk, and the only lasting state is the
 * reader's lookup table.
 */
#include "GameDataSupport.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

namespace kelvra::testing {
namespace {

// The glyph of `code`, eight rows of eight, true where lit.
std::array<std::array<bool, 8>, 8> Bitmap(int code) {
    std::array<std::array<bool, 8>, 8> rows{};
    for (int row = 0; row < 8; ++row) {
        // Together with the bottom row this leaves 15 pixels lit in every glyph, so even code 0
        // can't be mistaken for an empty cell.
        rows[row][0] = true;
        rows[7][row] = true;
    }
    int set = 0;
    for (int bit = 0; bit < 9; ++bit) {
        bool on = false;
        if (bit < 8) {
            // Bits run from the highest, at the top left, to the lowest.
            on = (code >> (7 - bit) & 1) != 0;
            set += on ? 1 : 0;
        } else {
            // Makes the number of lit cells odd: code 65 is 01000001, two bits set, so the parity
            // cell is lit as the third. One cell flipped in a picture then matches no glyph.
            on = set % 2 == 0;
        }
        if (on) {
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < 2; ++x) {
                    // The grid fills rows 1 to 6 and columns 2 to 7, clear of the frame.
                    rows[1 + 2 * (bit / 3) + y][2 + 2 * (bit % 3) + x] = true;
                }
            }
        }
    }
    return rows;
}

// Lowest byte first, whatever the host's byte order; the string must already hold four bytes from
// `at`.
void PutInt(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int index = 0; index < 4; ++index) {
        bytes[at + index] = static_cast<char>(value >> (8 * index) & 0xFF);
    }
}

std::string Int(std::uint32_t value) {
    std::string bytes(4, '\0');
    PutInt(bytes, 0, value);
    return bytes;
}

}  // namespace

std::string SelfNamingConchars() {
    std::string pixels(FontPixels, '\0');
    for (int code = 0; code < 256; ++code) {
        const auto rows = Bitmap(code);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (rows[y][x]) {
                    // Sixteen glyphs to a row: code 65 starts at x = 8, y = 32. Pixels left unlit
                    // keep palette index 0.
                    pixels[static_cast<std::size_t>((code / 16 * 8 + y) * FontSide + code % 16 * 8 +
                                                    x)] =
                        static_cast<char>(code < 128 ? LowGlyphColour : HighGlyphColour);
                }
            }
        }
    }
    return pixels;
}

std::string TestPalette(unsigned char shade) {
    std::string palette(PaletteBytes, '\0');
    for (std::size_t colour = 0; colour < 256; ++colour) {
        palette[colour * 3] = static_cast<char>(colour);
        palette[colour * 3 + 1] = static_cast<char>(255 - colour);
        palette[colour * 3 + 2] = static_cast<char>(colour / 2);
    }
    const auto put = [&](int index, Rgb rgb) {
        // Only red moves with the shade, so a shade above 200 would wrap around. This must follow
        // the ramp above, which also fills these two entries.
        palette[index * 3] = static_cast<char>(rgb.red - shade);
        palette[index * 3 + 1] = static_cast<char>(rgb.green);
        palette[index * 3 + 2] = static_cast<char>(rgb.blue);
    };
    put(LowGlyphColour, LowRgb);
    put(HighGlyphColour, HighRgb);
    return palette;
}

std::string Wad(const Entries& lumps) {
    std::string data;
    std::string directory;
    for (const auto& [name, bytes] : lumps) {
        // Offsets count from the start of the archive, hence the 12 bytes of header; `data` must
        // not have grown yet. The size goes in twice because the lump is stored as it is.
        std::string entry = Int(12 + static_cast<std::uint32_t>(data.size())) +
                            Int(static_cast<std::uint32_t>(bytes.size())) +
                            Int(static_cast<std::uint32_t>(bytes.size()));
        entry += std::string{'\x44', '\0', '\0', '\0'};
        std::string field = name;
        // Pads with zeros, and cuts a longer name.
        field.resize(16, '\0');
        directory += entry + field;
        data += bytes;
    }
    return "WAD2" + Int(static_cast<std::uint32_t>(lumps.size())) +
           Int(12 + static_cast<std::uint32_t>(data.size())) + data + directory;
}

std::string Pack(const Entries& files) {
    std::string data;
    std::string directory;
    for (const auto& [name, bytes] : files) {
        std::string field = name;
        field.resize(56, '\0');
        directory += field + Int(12 + static_cast<std::uint32_t>(data.size())) +
                     Int(static_cast<std::uint32_t>(bytes.size()));
        data += bytes;
    }
    // Unlike the WAD header, this one gives the directory's position first and then its length in
    // bytes, 64 per file, not a count.
    return "PACK" + Int(12 + static_cast<std::uint32_t>(data.size())) +
           Int(static_cast<std::uint32_t>(directory.size())) + data + directory;
}

std::string GamePack(unsigned char shade) {
    return Pack({{"gfx/palette.lmp", TestPalette(shade)},
                 {"gfx.wad", Wad({{"conchars", SelfNamingConchars()}})}});
}

DecodedPicture DecodePng(std::string_view png) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The 3 asks for RGB whatever the file holds; the deleter frees the pixels even if the copy
    // below throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                              static_cast<int>(png.size()), &width, &height, &channels, 3),
        stbi_image_free);
    if (!pixels) {
        throw std::runtime_error("not a PNG");
    }
    DecodedPicture picture{width, height, {}};
    picture.rgb.assign(pixels.get(), pixels.get() + std::size_t(width) * height * 3);
    return picture;
}

std::vector<std::vector<ReadCell>> ReadCells(const DecodedPicture& picture, int scale) {
    // Built once, on the first call. No two codes share a bitmap, so no emplace is dropped.
    static const std::map<std::array<std::array<bool, 8>, 8>, int> Glyphs = [] {
        std::map<std::array<std::array<bool, 8>, 8>, int> glyphs;
        for (int code = 0; code < 256; ++code) {
            glyphs.emplace(Bitmap(code), code);
        }
        return glyphs;
    }();
    const auto at = [&](int x, int y) {
        const std::size_t index = (static_cast<std::size_t>(y) * picture.width + x) * 3;
        return Rgb{picture.rgb[index], picture.rgb[index + 1], picture.rgb[index + 2]};
    };
    // The background: the colour most pixels have.
    std::map<std::array<unsigned char, 3>, std::size_t> counts;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb pixel = at(x, y);
            ++counts[{pixel.red, pixel.green, pixel.blue}];
        }
    }
    // Holds only while bare pixels outnumber those of either glyph colour; a page full of dense
    // glyphs would turn it round, as code 255 lights 51 of its 64 pixels.
    const auto most =
        std::max_element(counts.begin(), counts.end(), [](const auto& one, const auto& other) {
            return one.second < other.second;
        })->first;
    const Rgb background{most[0], most[1], most[2]};
    std::vector<std::vector<ReadCell>> lines(5, std::vector<ReadCell>(40));
    for (int line = 0; line < 5; ++line) {
        for (int column = 0; column < 40; ++column) {
            std::array<std::array<bool, 8>, 8> lit{};
            bool any = false;
            ReadCell& cell = lines[line][column];
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Reads one pixel, the top left, of each scaled block: at scale 2, column 3
                    // and x = 1 give 50. The picture has to cover 320 by 40 pixels times the
                    // scale.
                    const Rgb pixel = at((column * 8 + x) * scale, (line * 8 + y) * scale);
                    lit[y][x] = !(pixel == background);
                    if (lit[y][x]) {
                        any = true;
                        // The last lit pixel wins, so a cell of mixed colours reports just that
                        // one.
                        cell.colour = pixel;
                    }
                }
            }
            if (any) {
                const auto found = Glyphs.find(lit);
                // An unlit cell never gets here and keeps its default of -1.
                cell.glyph = found == Glyphs.end() ? -2 : found->second;
            }
        }
    }
    return lines;
}

}  // namespace kelvra::testing
