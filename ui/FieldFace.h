// The entry fields' faces: Fixedsys, the design's; the fixed-pitch face
// the fields take where Fixedsys is not theirs (a scaled screen, a system
// without it) and while a line holds a character that fonts-wine's Fixedsys
// draws as a filled box (form::FieldFaceDrawsAsBoxes); and the project's
// glyph face, while a line holds one of the game's glyph characters.
#pragma once

#include <QFont>
#include <QString>

#include "Form1.h"

namespace kelvra {

// The fields' text size in pixels at 96 dpi.
inline constexpr int FieldPixelSize = form::DesignPixels(form::FacePoints);

// Adds the Fixedsys face from `path`; returns whether the face is there.
bool AddFieldFace(const QString& path);

// Fixedsys at `pixelSize`.
QFont FieldFont(int pixelSize);

// The desktop's fixed-pitch face at `pixelSize`.
QFont FallbackFieldFont(int pixelSize);

// Adds the glyph face (form/FieldGlyphFace.h); returns whether it is there.
bool AddGlyphFieldFace();

// The glyph face, at the size at which its pixels are the screen's.
QFont GlyphFieldFont();

}  // namespace kelvra
