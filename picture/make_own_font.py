#!/usr/bin/env python3
"""Writes the project's own console font: 256 glyphs of 8x8, byte for
byte the meaning the game gives each (text/GameGlyphs.inc, which
text/GameView.cpp's look-alikes come from too).

The letters, digits and punctuation come from a font Debian ships,
console-setup's public-domain VGA font of 8 lines (Lat15-VGA8.psf.gz),
found by their Unicode code points in its table. The game's own symbols
(gold brackets and digits, dots, separator, slider, arrows) are drawn
here, each byte's shape as the table says. The output is a C++
initialiser: for each glyph, its colour (0 white, 1 bronze, 2 gold) and
eight rows, the leftmost pixel in the highest bit.

    make_own_font.py FONT.psf.gz OUTPUT.inc
"""
import functools
import gzip
import os
import re
import sys

GLYPH_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "text",
                           "GameGlyphs.inc")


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


@functools.lru_cache(maxsize=None)
def symbol_table():
    """The game's symbols, text/GameGlyphs.inc: byte -> (shape, character)."""
    row = re.compile(r"^GLYPH\((0x[0-9A-F]{2}), (\w+), (0|'.')\)$")
    table = {}
    with open(GLYPH_TABLE, encoding="utf-8") as rows:
        for line in rows:
            found = row.match(line.strip())
            if found:
                byte, shape, character = found.groups()
                table[int(byte, 16)] = (shape, None if character == "0" else character[1])
            elif line.strip() and not line.startswith("//"):
                raise SystemExit("%s: not a row: %s" % (GLYPH_TABLE, line.rstrip()))
    return table


def is_gold(byte):
    return symbol_table().get(byte, ("", None))[0] == "Gold"


SHAPES = {
    "Box": BOX, "Dot": DOT, "Blank": BLANK, "RightArrow": ARROW, "LeftArrow": LEFT_ARROW,
    "SeparatorStart": SEPARATOR[0], "SeparatorMiddle": SEPARATOR[1],
    "SeparatorEnd": SEPARATOR[2], "SliderStart": SLIDER[0], "SliderMiddle": SLIDER[1],
    "SliderEnd": SLIDER[2], "SliderKnob": SLIDER[3],
}


def game_glyphs(font):
    """The 256 glyphs, byte for byte."""
    table = symbol_table()
    glyphs = []
    for byte in range(256):
        if byte in table:
            shape, character = table[byte]
            glyphs.append(font[ord(character)] if shape == "Gold" else SHAPES[shape])
        else:
            glyphs.append(font[byte & 0x7F])
    return glyphs


def main():
    glyphs = game_glyphs(read_psf1(sys.argv[1]))
    lines = ["// Made by picture/make_own_font.py from " + sys.argv[1].rsplit("/", 1)[-1] + "."]
    for byte, rows in enumerate(glyphs):
        colour = 2 if is_gold(byte) else 1 if byte >= 0x80 else 0
        lines.append("{%d, {%s}}," % (colour, ", ".join("0x%02x" % r for r in rows)))
    with open(sys.argv[2], "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
