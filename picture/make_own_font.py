#!/usr/bin/env python3
"""Writes the project's own console font: 256 glyphs of 8x8, byte for
byte the meaning the game gives each (text/GameView.cpp's look-alikes).

The letters, digits and punctuation come from a font Debian ships,
console-setup's public-domain VGA font of 8 lines (Lat15-VGA8.psf.gz),
found by their Unicode code points in its table. The game's own symbols
(gold brackets and digits, dots, separator, slider, arrows) are drawn
here. The output is a C++ initialiser: for each glyph, its colour
(0 white, 1 bronze, 2 gold) and eight rows, the leftmost pixel in the
highest bit.

    make_own_font.py FONT.psf.gz OUTPUT.inc
"""
import gzip
import sys


def read_psf1(path, lines=8):
    """A PSF1 font of `lines` rows, its glyphs by Unicode code point."""
    data = gzip.open(path).read()
    if data[:2] != b"\x36\x04":
        sys.exit(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    count = 512 if mode & 1 else 256
    if height != lines or not mode & 2:
        sys.exit(f"{path}: not a {lines}-line font with a Unicode table")
    glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
    table = {}
    at = 4 + count * height
    for index in range(count):
        while True:
            point = int.from_bytes(data[at:at + 2], "little")
            at += 2
            if point == 0xFFFF:
                break
            if point != 0xFFFE:
                table.setdefault(point, glyphs[index])
    return table


def drawn(*rows):
    """Eight rows of '#' and '.' as bytes."""
    assert len(rows) == 8 and all(len(r) == 8 for r in rows)
    return bytes(int(r.replace("#", "1").replace(".", "0"), 2) for r in rows)


BOX = drawn("........", "........", "..####..", "..#..#..", "..#..#..", "..####..",
            "........", "........")
DOT = drawn("........", "........", "...##...", "..####..", "..####..", "...##...",
            "........", "........")
ARROW = drawn("........", ".#......", ".###....", ".#####..", ".###....", ".#......",
              "........", "........")
LEFT_ARROW = drawn("........", "..#.....", ".##.....", "#######.", ".##.....", "..#.....",
                   "........", "........")
SEPARATOR = [
    drawn("........", "........", "........", "##......", "########", "##......",
          "........", "........"),
    drawn("........", "........", "........", "........", "########", "........",
          "........", "........"),
    drawn("........", "........", "........", "......##", "########", "......##",
          "........", "........"),
]
SLIDER = [
    drawn("........", "#.......", "#.......", "########", "########", "#.......",
          "#.......", "........"),
    drawn("........", "........", "........", "########", "########", "........",
          "........", "........"),
    drawn("........", ".......#", ".......#", "########", "########", ".......#",
          ".......#", "........"),
    drawn("........", ".######.", ".######.", ".######.", ".######.", ".######.",
          ".######.", "........"),
]
BLANK = bytes(8)


def symbols(font, high):
    """The 32 symbols of 0x00-0x1F, or of 0x80-0x9F."""
    out = []
    for low in range(32):
        if high and low < 4:
            out.append(SLIDER[low])
        elif low in (5, 14, 15, 28):
            out.append(DOT)
        elif low in (10, 12):
            out.append(BLANK)
        elif low == 13:
            out.append(ARROW)
        elif low == 16:
            out.append(font[ord("[")])
        elif low == 17:
            out.append(font[ord("]")])
        elif 18 <= low <= 27:
            out.append(font[ord("0") + low - 18])
        elif low >= 29:
            out.append(SEPARATOR[low - 29])
        else:
            out.append(BOX)
    return out


def game_glyphs(font):
    """The 256 glyphs, byte for byte."""
    low = symbols(font, False) + [font[c] for c in range(0x20, 0x7F)] + [LEFT_ARROW]
    return low + symbols(font, True) + low[0x20:]


def main():
    glyphs = game_glyphs(read_psf1(sys.argv[1]))
    lines = ["// Made by picture/make_own_font.py from " + sys.argv[1].rsplit("/", 1)[-1] + "."]
    for byte, rows in enumerate(glyphs):
        gold = 0x10 <= (byte & 0x7F) <= 0x1B
        colour = 2 if gold else 1 if byte >= 0x80 else 0
        lines.append("{%d, {%s}}," % (colour, ", ".join("0x%02x" % r for r in rows)))
    with open(sys.argv[2], "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
