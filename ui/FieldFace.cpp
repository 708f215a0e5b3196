#include "FieldFace.h"

#include <QFontDatabase>

#include "Form1.h"
#include "QtText.h"

namespace kelvra {

bool AddFieldFace(const QString& path) {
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

}  // namespace kelvra
