#!/usr/bin/env python3
"""Writes the fields' glyph face: a fixed-pitch TrueType face of 8x16
cells in which a field draws a line that holds one of the game's glyph
characters (U+E000 + byte, text/Windows1252.h).

Every Windows-1252 character comes from console-setup's public-domain VGA
font of 16 lines (Lat15-VGA16.psf.gz). Each glyph character is the
game's glyph of its byte from the project's own console font
(picture/make_own_font.py), eight lines in the middle of the cell, gold
ones overlined and a bronze twin of another symbol underlined, as the
terminal view marks them. A byte whose glyph has no shape of its own
there (the menus' boxes, the dots but the one of "\\.", an empty cell,
one a character of the face has) shows its two hex digits instead. Every glyph character the fields hold
is checked to be drawn, and distinct from every other character of the
face. The face is kept in the tree (form/KelvraCampos.ttf), so that
building needs no fontTools; the tests check that it is what this makes.

    make_field_face.py VGA16.psf.gz VGA8.psf.gz OUTPUT.ttf
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "picture"))
import make_own_font  # noqa: E402

WIDTH, HEIGHT, BASELINE = 8, 16, 12
UNIT = 64  # font units per pixel: an em of 16 pixels is 1024
GLYPH_BASE = 0xE000
FAMILY = "Kelvra Campos"  # form/FieldGlyphFace.cpp names it too
# The one dot of its own: the one "\." writes (shown by its code too where
# a character of the face has its shape).
OWN_DOT = 0x1C

# Three-by-five digits for the bytes shown by their hex code.
HEX_DIGITS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
    "A": [".#.", "#.#", "###", "#.#", "#.#"], "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": [".##", "#..", "#..", "#..", ".##"], "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"], "F": ["###", "#..", "##.", "#..", "#.."],
}


def windows1252_character(byte):
    try:
        character = bytes([byte]).decode("cp1252")
    except UnicodeDecodeError:
        return None
    point = ord(character)
    return None if point < 0x20 or 0x7F <= point <= 0x9F else character


def field_bytes():
    """The bytes a field shows as their glyph character."""
    return [b for b in range(1, 256) if b != 0x0A and windows1252_character(b) is None]


def hex_label(byte):
    """The byte's two hex digits, one above the other, in the middle."""
    cell = [0] * HEIGHT
    for first_row, digit in zip((2, 8), "%02X" % byte):
        for row, bits in enumerate(HEX_DIGITS[digit]):
            cell[first_row + row] = int(bits.replace("#", "1").replace(".", "0"), 2) << 3
    return cell


def glyph_cells(game, characters):
    """Each glyph character's 16 rows, by byte; `characters`, the rows of
    the face's other characters, which none may look like."""
    blank, box, dot = make_own_font.BLANK, make_own_font.BOX, make_own_font.DOT
    cells = {}
    for byte in field_bytes():
        shape = game[byte]
        low_twin = byte - 0x80 if byte >= 0x80 else None
        cell = [0] * 4 + list(shape) + [0] * 4
        if shape in (blank, box) or (shape == dot and byte != OWN_DOT) or cell in characters:
            cells[byte] = hex_label(byte)
            continue
        if make_own_font.is_gold(byte):
            cell[1] = 0x7E
        if low_twin is not None and game[low_twin] == shape:
            cell[14] = 0x7E
        cells[byte] = cell
    return cells


def contours(rows):
    """Rectangles covering the set pixels: runs of a row, grown down while
    the rows below have the same run."""
    runs = []
    for y, bits in enumerate(rows):
        x = 0
        while x < WIDTH:
            if bits & (0x80 >> x):
                start = x
                while x < WIDTH and bits & (0x80 >> x):
                    x += 1
                runs.append((y, start, x))
            else:
                x += 1
    rectangles = {}
    for y, start, end in runs:
        above = rectangles.get((y - 1, start, end))
        if above is not None:
            del rectangles[(y - 1, start, end)]
            rectangles[(y, start, end)] = (above[0], start, end)
        else:
            rectangles[(y, start, end)] = (y, start, end)
    return list(rectangles.items())


def outline(rows):
    pen = TTGlyphPen(None)
    for (bottom_row, start, end), (top_row, _, _) in contours(rows):
        top = (BASELINE - top_row) * UNIT
        bottom = (BASELINE - bottom_row - 1) * UNIT
        # Clockwise, as TrueType fills an outer contour.
        pen.moveTo((start * UNIT, bottom))
        pen.lineTo((start * UNIT, top))
        pen.lineTo((end * UNIT, top))
        pen.lineTo((end * UNIT, bottom))
        pen.closePath()
    return pen.glyph()


def main():
    vga16 = make_own_font.read_psf1(sys.argv[1], HEIGHT)
    game = make_own_font.game_glyphs(make_own_font.read_psf1(sys.argv[2]))
    output = sys.argv[3]

    cells = {}  # code point: rows
    for byte in range(0x20, 0x100):
        character = windows1252_character(byte)
        if character is not None:
            if ord(character) not in vga16:
                sys.exit(f"{sys.argv[1]}: no glyph for U+{ord(character):04X}")
            cells[ord(character)] = list(vga16[ord(character)])
    glyphs = glyph_cells(game, list(cells.values()))
    for byte, rows in glyphs.items():
        point = GLYPH_BASE + byte
        if not any(rows):
            sys.exit(f"U+{point:04X}: drawn as an empty cell")
        for other, other_rows in cells.items():
            if other_rows == rows:
                sys.exit(f"U+{point:04X} is drawn as U+{other:04X} is")
        cells[point] = rows

    names = {point: "uni%04X" % point for point in cells}
    names[0x20] = "space"
    order = [".notdef"] + [names[p] for p in sorted(cells)]
    builder = FontBuilder(HEIGHT * UNIT, isTTF=True)
    # The same bytes at every run: no time of making in the file.
    builder.font.recalcTimestamp = False
    builder.updateHead(created=0, modified=0)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({point: names[point] for point in cells})
    # .notdef: an outlined cell, as a face draws what it lacks.
    notdef = [0] + [0x7E] + [0x42] * 10 + [0x7E] + [0] * 3
    glyf = {".notdef": outline(notdef)}
    glyf.update({names[point]: outline(rows) for point, rows in cells.items()})
    builder.setupGlyf(glyf)
    metrics = {}
    for name, glyph in glyf.items():
        glyph.recalcBounds(None)
        metrics[name] = (WIDTH * UNIT, getattr(glyph, "xMin", 0))
    builder.setupHorizontalMetrics(metrics)
    ascent, descent = BASELINE * UNIT, (HEIGHT - BASELINE) * UNIT
    builder.setupHorizontalHeader(ascent=ascent, descent=-descent)
    builder.setupNameTable({"familyName": FAMILY, "styleName": "Regular",
                            "uniqueFontIdentifier": FAMILY + " Regular",
                            "fullName": FAMILY, "psName": FAMILY.replace(" ", "-")})
    builder.setupOS2(sTypoAscender=ascent, sTypoDescender=-descent, sTypoLineGap=0,
                     usWinAscent=ascent, usWinDescent=descent, xAvgCharWidth=WIDTH * UNIT,
                     achVendID="KLVR", fsType=0,
                     # Fixed pitch ("monospaced"), the rest any.
                     panose={"bFamilyType": 2, "bSerifStyle": 0, "bWeight": 5,
                             "bProportion": 9, "bContrast": 0, "bStrokeVariation": 0,
                             "bArmStyle": 0, "bLetterForm": 0, "bMidline": 0, "bXHeight": 0},
                     ulCodePageRange1=1)  # Latin 1: Windows-1252
    builder.setupPost(isFixedPitch=1)
    builder.save(output)


if __name__ == "__main__":
    main()
