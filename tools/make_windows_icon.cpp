// kelvra-make-windows-icon SVG ICO: draws the application's icon at the
// sizes Windows shows (16 to 256 pixels) and writes them as one .ico file,
// for the Windows program's resources. The icon file is kept in the tree
// (the Windows build has no Qt to draw it with): scripts/make-windows-icon
// makes it again after the SVG changes.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <array>
#include <cstdio>

namespace {

constexpr std::array Sizes = {16, 24, 32, 48, 256};

void Append16(QByteArray& bytes, quint16 value) {
    const quint16 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void Append32(QByteArray& bytes, quint32 value) {
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

}  // namespace

int main(int argc, char** argv) {
    const QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: kelvra-make-windows-icon SVG ICO\n", stderr);
        return 2;
    }
    // The .ico format: a directory of the images, then each image; PNG
    // images are what Windows reads since Vista.
    QList<QByteArray> images;
    for (const int size : Sizes) {
        QImageReader reader(QString::fromLocal8Bit(argv[1]));
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) {
            std::fprintf(stderr, "kelvra-make-windows-icon: %s: %s\n", argv[1],
                         qPrintable(reader.errorString()));
            return 1;
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        images.append(png);
    }
    QByteArray icon;
    Append16(icon, 0);  // reserved
    Append16(icon, 1);  // an icon, not a cursor
    Append16(icon, static_cast<quint16>(Sizes.size()));
    quint32 offset = static_cast<quint32>(6 + 16 * Sizes.size());
    for (std::size_t i = 0; i < Sizes.size(); ++i) {
        // 256 is written as 0.
        const char side = static_cast<char>(Sizes[i] % 256);
        icon.append(side).append(side).append('\0').append('\0');
        Append16(icon, 1);   // colour planes
        Append16(icon, 32);  // bits per pixel
        Append32(icon, static_cast<quint32>(images[static_cast<qsizetype>(i)].size()));
        Append32(icon, offset);
        offset += static_cast<quint32>(images[static_cast<qsizetype>(i)].size());
    }
    for (const QByteArray& image : images) {
        icon.append(image);
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(icon) != icon.size()) {
        std::fprintf(stderr, "kelvra-make-windows-icon: %s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
