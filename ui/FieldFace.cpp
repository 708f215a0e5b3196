#include "FieldFace.h"

#include <QFile>
#include <QFontDatabase>

#include <cstdint>
#include <optional>

#include "Form1.h"

namespace kelvra {
namespace {

// Big-endian fields of a TrueType file, bounds-checked.
class Table {
  public:
    explicit Table(QByteArray& bytes) : bytes_(bytes) {}
    bool Fits(qsizetype at, qsizetype size) const { return at >= 0 && at + size <= bytes_.size(); }
    std::uint16_t U16(qsizetype at) const {
        return static_cast<std::uint16_t>((static_cast<std::uint8_t>(bytes_[at]) << 8) |
                                          static_cast<std::uint8_t>(bytes_[at + 1]));
    }
    std::uint32_t U32(qsizetype at) const { return (std::uint32_t{U16(at)} << 16) | U16(at + 2); }
    void SetU16(qsizetype at, std::uint16_t value) {
        bytes_[at] = static_cast<char>(value >> 8);
        bytes_[at + 1] = static_cast<char>(value & 0xFF);
    }

  private:
    QByteArray& bytes_;
};

std::optional<qsizetype> FindTable(const Table& font, const char tag[4]) {
    if (!font.Fits(0, 12)) {
        return std::nullopt;
    }
    const std::uint32_t wanted = (std::uint32_t(std::uint8_t(tag[0])) << 24) |
                                 (std::uint32_t(std::uint8_t(tag[1])) << 16) |
                                 (std::uint32_t(std::uint8_t(tag[2])) << 8) | std::uint8_t(tag[3]);
    const std::uint16_t count = font.U16(4);
    for (std::uint16_t i = 0; i < count && font.Fits(12 + 16 * i, 16); ++i) {
        if (font.U32(12 + 16 * i) == wanted) {
            return static_cast<qsizetype>(font.U32(12 + 16 * i + 8));
        }
    }
    return std::nullopt;
}

// Takes `characters` out of one format-4 subtable at `at`.
void RemoveFromFormat4(Table& font, qsizetype at, const QList<char32_t>& characters) {
    if (!font.Fits(at, 14)) {
        return;
    }
    const qsizetype segments = font.U16(at + 6) / 2;
    const qsizetype ends = at + 14;
    const qsizetype starts = ends + 2 * segments + 2;
    const qsizetype deltas = starts + 2 * segments;
    const qsizetype offsets = deltas + 2 * segments;
    if (!font.Fits(offsets, 2 * segments)) {
        return;
    }
    for (qsizetype k = 0; k < segments; ++k) {
        const std::uint16_t start = font.U16(starts + 2 * k);
        const std::uint16_t end = font.U16(ends + 2 * k);
        const std::uint16_t rangeOffset = font.U16(offsets + 2 * k);
        if (start == 0xFFFF) {
            continue;
        }
        if (rangeOffset != 0) {
            // Each character has its own glyph entry: zero means missing.
            for (char32_t c : characters) {
                if (c >= start && c <= end) {
                    const qsizetype entry = offsets + 2 * k + rangeOffset + 2 * (c - start);
                    if (font.Fits(entry, 2)) {
                        font.SetU16(entry, 0);
                    }
                }
            }
            continue;
        }
        // A run mapped by one delta can only go as a whole: it shrinks to
        // its first character, which the delta then maps to glyph 0.
        bool whole = true;
        for (char32_t c = start; c <= end && whole; ++c) {
            whole = characters.contains(c);
        }
        if (whole) {
            font.SetU16(ends + 2 * k, start);
            font.SetU16(deltas + 2 * k, static_cast<std::uint16_t>(0x10000 - start));
        }
    }
}

}  // namespace

QByteArray WithoutCharacters(QByteArray fontData, const QList<char32_t>& characters) {
    Table font(fontData);
    const auto cmap = FindTable(font, "cmap");
    if (!cmap || !font.Fits(*cmap, 4)) {
        return fontData;
    }
    const std::uint16_t subtables = font.U16(*cmap + 2);
    for (std::uint16_t i = 0; i < subtables && font.Fits(*cmap + 4 + 8 * i, 8); ++i) {
        const std::uint16_t platform = font.U16(*cmap + 4 + 8 * i);
        const qsizetype at = *cmap + static_cast<qsizetype>(font.U32(*cmap + 4 + 8 * i + 4));
        // Unicode (0) and Windows (3) maps; the old Mac map is not Unicode.
        if ((platform == 0 || platform == 3) && font.Fits(at, 2) && font.U16(at) == 4) {
            RemoveFromFormat4(font, at, characters);
        }
    }
    return fontData;
}

bool AddFieldFace(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QList<char32_t> boxed;
    for (const char16_t c : form::FieldFaceDrawsAsBoxes) {
        boxed.append(c);
    }
    return QFontDatabase::addApplicationFontFromData(WithoutCharacters(file.readAll(), boxed)) >= 0;
}

QFont FieldFont(int pixelSize) {
    // One family: a second one would have Qt list every fallback when the
    // face is loaded. With the fixed-pitch hint, the list is asked for when
    // a character is first missing, and fontconfig puts the fixed-pitch
    // faces (DejaVu Sans Mono on Debian) first.
    QFont font;
    font.setFamily(QStringLiteral("Fixedsys"));
    font.setPixelSize(pixelSize);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

}  // namespace kelvra
