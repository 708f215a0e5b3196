/*
 * Registers the field faces with Qt and builds fonts sized in pixels, not points, so that screen
 * resolution does not change them. A face must be added before its font is used, or Qt substitutes
 * another.
 */
#include "FieldFace.h"

#include <QByteArray>
#include <QFontDatabase>
#include <span>

#include "FieldGlyphFace.h"
#include "Form1.h"
#include "QtText.h"

namespace kelvra {

bool AddFieldFace(const QString& path) {
    // Qt returns -1 for a file it cannot load, and an id from 0 up otherwise.
    return QFontDatabase::addApplicationFont(path) >= 0;
}

QFont FieldFont(int pixelSize) {
    QFont font(Utf8AsQString(form::FieldFace));
    font.setPixelSize(pixelSize);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

QFont FallbackFieldFont(int pixelSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    return font;
}

bool AddGlyphFieldFace() {
    const std::span<const unsigned char> file = form::GlyphFieldFaceFile();
    // This QByteArray constructor copies the bytes, so Qt does not depend on the span afterwards.
    return QFontDatabase::addApplicationFontFromData(QByteArray(
               reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()))) >=
           0;
}

QFont GlyphFieldFont() {
    QFont font(Utf8AsQString(form::GlyphFieldFace()));
    font.setPixelSize(form::GlyphFieldFacePixels);
    // Its outlines lie on whole pixels: hinting could only move them.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

}  // namespace kelvra
