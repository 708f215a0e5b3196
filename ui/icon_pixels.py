#!/usr/bin/python3
"""icon_pixels.py OUT.h PNG...: writes a header holding each PNG's pixels as
premultiplied ARGB, one array per size, so that the window shows its icon
without decoding an image (and without Qt looking through its image plugins
for a reader) each time it starts.

Run at build time by the build machine's Python, never by a program of the
build: a cross-built tree can make it too. It reads the PNGs rsvg-convert
draws (8-bit RGBA, not interlaced) and premultiplies as Qt does.
"""
import struct
import sys
import zlib


def fail(message):
    sys.exit(f"icon_pixels.py: {message}")


def paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
    if distances[0] <= distances[1] and distances[0] <= distances[2]:
        return left
    return up if distances[1] <= distances[2] else up_left


def rgba_rows(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path}: not a PNG")
    at, header, compressed = 8, None, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        at += 12 + length
    if header is None:
        fail(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0) or width != height:
        fail(f"{path}: not a square 8-bit RGBA PNG without interlacing")
    raw = zlib.decompress(compressed)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = row[x - 4] if x >= 4 else 0
            up = previous[x]
            up_left = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                row[x] = (row[x] + paeth(left, up, up_left)) & 0xFF
            elif kind != 0:
                fail(f"{path}: unknown row filter {kind}")
        rows.append(row)
        previous = row
    return width, rows


def premultiplied(channel, alpha):
    # Qt's own rounding of channel * alpha / 255.
    product = channel * alpha
    return (product + (product >> 8) + 0x80) >> 8


def main(out, pngs):
    lines = [
        "// Made at build time by icon_pixels.py from the icon's PNGs.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <cstdint>",
        "",
        "namespace kelvra::icon {",
        "",
    ]
    sizes = []
    for path in pngs:
        size, rows = rgba_rows(path)
        name = f"Argb{size}"
        values = []
        for row in rows:
            for x in range(0, len(row), 4):
                red, green, blue, alpha = row[x:x + 4]
                values.append(
                    (alpha << 24)
                    | (premultiplied(red, alpha) << 16)
                    | (premultiplied(green, alpha) << 8)
                    | premultiplied(blue, alpha)
                )
        lines.append(f"inline constexpr std::uint32_t {name}[] = {{")
        for start in range(0, len(values), 8):
            lines.append("    " + " ".join(f"{value:#x}," for value in values[start:start + 8]))
        lines += ["};", ""]
        sizes.append(f"    Pixels{{{size}, {name}}},")
    lines += [
        "struct Pixels {",
        "    int size;",
        "    const std::uint32_t* argb;",
        "};",
        "",
        "inline constexpr std::array Sizes = {",
        *sizes,
        "};",
        "",
        "}  // namespace kelvra::icon",
    ]
    with open(out, "w", encoding="ascii") as header:
        header.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: icon_pixels.py OUT.h PNG...")
    main(sys.argv[1], sys.argv[2:])
