// Which glyph the game's console font draws for each of its own symbols'
// bytes (GameGlyphs.inc, the one table of them).
#pragma once

#include <optional>

namespace kelvra {

enum class SymbolShape {
    Box,
    Dot,
    Blank,
    RightArrow,
    LeftArrow,
    Gold,
    SeparatorStart,
    SeparatorMiddle,
    SeparatorEnd,
    SliderStart,
    SliderMiddle,
    SliderEnd,
    SliderKnob,
};

struct SymbolGlyph {
    unsigned char byte;
    SymbolShape shape;
    // Gold: the character it is a gold copy of; otherwise 0.
    char character;
};

inline constexpr SymbolGlyph SymbolGlyphs[] = {
#define GLYPH(byte, shape, character) SymbolGlyph{byte, SymbolShape::shape, character},
#include "GameGlyphs.inc"
#undef GLYPH
};

// The symbol `byte` draws, or none for a byte that draws its character.
constexpr std::optional<SymbolGlyph> SymbolGlyphOf(unsigned char byte) {
    for (const SymbolGlyph& glyph : SymbolGlyphs) {
        if (glyph.byte == byte) {
            return glyph;
        }
    }
    return std::nullopt;
}

}  // namespace kelvra
