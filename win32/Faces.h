// The Win32 window's faces at a dpi: the design's where the system has them
// at that size, and the stand-ins it takes where not.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <type_traits>

namespace kelvra::win32 {

struct FontDeleter {
    void operator()(HFONT font) const noexcept { DeleteObject(font); }
};
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// The pixel height of the design's faces at `dpi`.
int FaceHeight(int dpi);

// The labels' and Ok's face at `dpi`: the design's size, or where the
// system draws it wider (another face in its place), the largest size at
// which every label's text fits the room the design leaves it.
Font WindowFont(int dpi);

// The fields' face: Fixedsys at 96 dpi where the system has it, else the
// scalable fixed-pitch face, sized by the same rule as the labels'.
Font FieldFont(int dpi);

// The fixed-pitch face the fields take while a line holds a character
// Fixedsys draws as a box: one with every character of Windows-1252.
Font FallbackFieldFont(int dpi);

// The project's glyph face (form/FieldGlyphFace.h), added to the system for
// this process while it lives.
class GlyphFaceAdded {
  public:
    GlyphFaceAdded();
    ~GlyphFaceAdded();
    GlyphFaceAdded(const GlyphFaceAdded&) = delete;
    GlyphFaceAdded& operator=(const GlyphFaceAdded&) = delete;

  private:
    HANDLE face;
};

// The face the fields take while a line holds a glyph character: the glyph
// face, at the size at which each of its pixels is one of the screen's at
// 96 dpi, and grown with the screen.
Font GlyphFieldFont(int dpi);

// The width of `text` in `font`, in pixels.
int TextWidth(HFONT font, std::u16string_view text);

// The screen's dpi, the design's where the system tells none.
int ScreenDpi();

}  // namespace kelvra::win32
