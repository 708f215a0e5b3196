// The fields' face while a line holds one of the game's glyph characters
// (text/Windows1252.h): fixed-pitch cells of 8 × 16 made for the project
// (form/make_field_face.py), with every character of Windows-1252 and, for
// each byte that has none, a glyph of its own, each visible and unlike any
// other. Both windows load it from here; the system has no such face.
#pragma once

#include <span>
#include <string_view>

namespace kelvra::form {

// The face's family name.
std::string_view GlyphFieldFace();

// Its TrueType file.
std::span<const unsigned char> GlyphFieldFaceFile();

// Its cell's height in pixels at 96 dpi: one of its pixels a screen's.
inline constexpr int GlyphFieldFacePixels = 16;

}  // namespace kelvra::form
