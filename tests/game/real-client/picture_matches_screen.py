#!/usr/bin/env python3
"""Compares kelvra-welcome's picture of each message with what ezquake drew.

    picture_matches_screen.py KELVRA_WELCOME WORK_DIRECTORY

WORK_DIRECTORY is a run of the real-client harness kept with KELVRA_KEEP=1:
one folder per message, each with the patched qwprogs.dat, the client's
pak (session/cli/id1/pak0.pak) and the dump of its opened console
(session/console.xwd). For each, "show --picture - --scale 1
--game-data PAK" draws the five lines; the console dump must hold the same
five lines, left-aligned at x = 8 on the 8-pixel rows the console prints
on, cell by cell: the same lit pixels of each 8 × 8 cell, in the same one
of the font's two colours (white or bronze). Prints one verdict line per
message and exits 0 only when every message matches.
"""
import os
import struct
import subprocess
import sys
import zlib


def read_png(data):
    """(width, height, rgb bytes) of an 8-bit RGB PNG, the kind the tool writes."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 2), "not 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 3] if x >= 3 else 0
            up = previous[x]
            corner = previous[x - 3] if x >= 3 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + predictor) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, b"".join(rows)


def read_xwd(path):
    """(width, height, rgb bytes) of a 24- or 32-bit ZPixmap X window dump."""
    with open(path, "rb") as dump:
        data = dump.read()
    fields = struct.unpack(">25I", data[:100])
    header, version, form, _depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, colours = fields[14:17], fields[19]
    assert version == 7 and form == 2 and bits_per_pixel in (24, 32), "unexpected dump"
    pixels = data[header + 12 * colours:]
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
    rgb = bytearray()
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + width * step]
        for x in range(0, width * step, step):
            value = int.from_bytes(line[x:x + step], order)
            rgb += bytes((value & mask) >> shift for mask, shift in zip(masks, shifts))
    return width, height, bytes(rgb)


def screen_class(pixel):
    """0 dark, 1 the white glyphs' colour, 2 the bronze ones', as drawn."""
    red, green, blue = pixel
    if red > 200 and green > 200 and blue > 200:
        return 1
    if red > 200 and 60 < green < 200 and blue < 80:
        return 2
    return 0


def cells(width, rgb, x0, y0, classify):
    """The 5 × 40 cells at (x0, y0): per cell, its 64 pixels' classes."""
    out = []
    for line in range(5):
        for column in range(40):
            cell = []
            for y in range(8):
                for x in range(8):
                    at = ((y0 + line * 8 + y) * width + x0 + column * 8 + x) * 3
                    cell.append(classify(tuple(rgb[at:at + 3])))
            out.append(tuple(cell))
    return out


def main():
    welcome, work = sys.argv[1], sys.argv[2]
    failed = 0
    messages = sorted(name for name in os.listdir(work)
                      if os.path.exists(os.path.join(work, name, "session", "console.xwd")))
    for name in messages:
        folder = os.path.join(work, name)
        pak = os.path.join(folder, "session", "cli", "id1", "pak0.pak")
        png = subprocess.run([welcome, "-C", folder, "show", "--picture", "-", "--scale", "1",
                              "--game-data", pak], check=True, capture_output=True).stdout
        width, height, rgb = read_png(png)
        assert (width, height) == (320, 40), (width, height)
        # The picture's background is the colour of most of its pixels;
        # every other pixel is a glyph's, white or bronze by its colour (3,
        # which no screen pixel is, when it is neither).
        counts = {}
        for at in range(0, len(rgb), 3):
            counts[rgb[at:at + 3]] = counts.get(rgb[at:at + 3], 0) + 1
        background = tuple(max(counts, key=counts.get))
        drawn = cells(width, rgb, 0, 0,
                      lambda pixel: 0 if pixel == background else screen_class(pixel) or 3)
        screen_width, screen_height, screen = read_xwd(
            os.path.join(folder, "session", "console.xwd"))
        found = []
        for y0 in range(0, screen_height - 40 + 1):
            shown = cells(screen_width, screen, 8, y0, screen_class)
            if shown == drawn:
                found.append(y0)
        lit = sum(1 for cell in drawn if any(cell))
        if len(found) == 1:
            print(f"{name}: PASS - the picture's 200 cells ({lit} drawn) are ezquake's console "
                  f"at y = {found[0]}")
        else:
            failed += 1
            print(f"{name}: FAIL - the picture's cells are found {len(found)} times in the console")
    if not messages:
        print("no message with a console dump in " + work)
        return 1
    return 1 if failed else 0


sys.exit(main())
