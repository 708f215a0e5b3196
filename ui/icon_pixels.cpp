// kelvra-icon-pixels OUT.h PNG...: writes a header holding each PNG's pixels
// as premultiplied ARGB, one array per size, so that the window shows its
// icon without decoding an image (and without Qt looking through its image
// plugins for a reader) each time it starts. Run at build time.
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kelvra-icon-pixels OUT.h PNG...\n");
        return 2;
    }
    std::ofstream out(argv[1]);
    out << "// Made at build time by kelvra-icon-pixels from the icon's PNGs.\n"
           "#pragma once\n\n#include <array>\n#include <cstdint>\n\n"
           "namespace kelvra::icon {\n\n";
    std::string sizes;
    for (int i = 2; i < argc; ++i) {
        QImageReader reader(QString::fromLocal8Bit(argv[i]), "png");
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "kelvra-icon-pixels: %s: not a square PNG\n", argv[i]);
            return 1;
        }
        const std::string name = "Argb" + std::to_string(image.width());
        out << "inline constexpr std::uint32_t " << name << "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                out << ((x % 8 == 0) ? "\n    " : " ") << "0x" << std::hex << row[x] << std::dec
                    << ",";
            }
        }
        out << "\n};\n\n";
        sizes += "    Pixels{" + std::to_string(image.width()) + ", " + name + "},\n";
    }
    out << "struct Pixels {\n    int size;\n    const std::uint32_t* argb;\n};\n\n"
           "inline constexpr std::array Sizes = {\n"
        << sizes << "};\n\n}  // namespace kelvra::icon\n";
    out.close();
    return out ? 0 : 1;
}
