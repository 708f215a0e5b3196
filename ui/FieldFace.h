// The entry fields' face. Fixedsys, as fonts-wine ships it, maps 19 of the
// Windows-1252 characters in 0x80-0x9F (form::FieldFaceDrawsAsBoxes) to
// glyphs whose only bitmap is a filled box, and Qt falls back to another
// face only for characters a face does not map at all: they are taken out
// of its character map.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

#include "Form1.h"

namespace kelvra {

// The fields' text size in pixels at 96 dpi.
inline constexpr int FieldPixelSize = form::DesignPixels(form::FacePoints);

// `fontData` (a TrueType file) with `characters` taken out of its Unicode
// character maps, so that they count as missing and fall back. Characters
// that share a range with others it cannot take out alone stay.
QByteArray WithoutCharacters(QByteArray fontData, const QList<char32_t>& characters);

// Adds the Fixedsys face from `path` without the characters it draws as
// boxes (form::FieldFaceDrawsAsBoxes); returns whether the face is there.
bool AddFieldFace(const QString& path);

// The fields' font: Fixedsys, falling back to the fixed-pitch faces for
// what Fixedsys lacks, at `pixelSize`.
QFont FieldFont(int pixelSize);

}  // namespace kelvra
