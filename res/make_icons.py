#!/usr/bin/env python3
"""Draw Pathkite's pictures and write them as 16-colour Windows icon files.

The pictures are pixel maps: one string per row, one character per pixel,
each character naming a colour of the standard 16-colour VGA palette ('.'
is transparent). Each map becomes a 4-bit BI_RGB device-independent bitmap
with its AND mask, and the bitmaps are packed into .ico files:

    pathkite.ico  the program icon: 32x32 and 16x16
    about16.ico   the About window's small icon: 16x16
    about32.ico   the About window's product picture: 32x32

Usage: make_icons.py [output-directory]   (default: next to this script)

Only the Python standard library is used, so the icons can be rebuilt on
any machine with Python 3.
"""

import os
import struct
import sys

# The standard 16-colour VGA palette in its usual Windows order, with the
# letter that stands for each colour in the pixel maps below.
PALETTE = [
    ("k", (0x00, 0x00, 0x00)),  # 0  black
    ("r", (0x80, 0x00, 0x00)),  # 1  dark red
    ("g", (0x00, 0x80, 0x00)),  # 2  dark green
    ("o", (0x80, 0x80, 0x00)),  # 3  olive (dark yellow)
    ("n", (0x00, 0x00, 0x80)),  # 4  navy (dark blue)
    ("p", (0x80, 0x00, 0x80)),  # 5  purple
    ("t", (0x00, 0x80, 0x80)),  # 6  teal
    ("s", (0xC0, 0xC0, 0xC0)),  # 7  silver (light grey)
    ("d", (0x80, 0x80, 0x80)),  # 8  dark grey
    ("R", (0xFF, 0x00, 0x00)),  # 9  red
    ("G", (0x00, 0xFF, 0x00)),  # 10 lime
    ("Y", (0xFF, 0xFF, 0x00)),  # 11 yellow
    ("B", (0x00, 0x00, 0xFF)),  # 12 blue
    ("M", (0xFF, 0x00, 0xFF)),  # 13 magenta
    ("C", (0x00, 0xFF, 0xFF)),  # 14 cyan
    ("W", (0xFF, 0xFF, 0xFF)),  # 15 white
]
TRANSPARENT = "."
COLOUR_INDEX = {letter: index for index, (letter, _) in enumerate(PALETTE)}

# ---------------------------------------------------------------------------
# Pictures
# ---------------------------------------------------------------------------

# Program icon, 32x32: a quartered kite with a bowed tail flying beside a
# yellow folder.
KITE_32 = [
    "......................k.........",
    ".....................kkk........",
    "....................kRkYk.......",
    "...................kRRkYYk......",
    "..................kRRRkYYYk.....",
    ".................kRRRRkYYYYk....",
    "................kkkkkkkkkkkkk...",
    "................kBBBBBkRRRRRk...",
    ".................kBBBBkRRRRk....",
    ".................kBBBBkRRRRk....",
    "..................kBBBkRRRk.....",
    "..................kBBBkRRRk.....",
    "...................kBBkRRk......",
    ".kkkkkkkk..........kBBkRRk......",
    "kWWWWWWWWk..........kBkRk.......",
    "kWYYYYYYYYk.........kBkRk.......",
    "kWYYYYYYYYkkkkkkkkk..kkk........",
    "kWYYYYYYYYYYYYYYYYok.kkk........",
    "kWYYYYYYYYYYYYYYYYok..k.........",
    "kooooooooooooooooook..k.........",
    "kWWWWWWWWWWWWWWWWWok..k.........",
    "kWYYYYYYYYYYYYYYYYok.RrkrR......",
    "kWYYYYYYYYYYYYYYYYok.RRkRR......",
    "kWYYYYYYYYYYYYYYYYok.RrkrR......",
    "kWYYYYYYYYYYYYYYYYok....k.......",
    "kWYYYYYYYYYYYYYYYYok....Rr.rR...",
    "kWYYYYYYYYYYYYYYYYok....RRkRR...",
    "kWYYYYYYYYYYYYYYYYok....RrkrR...",
    "kWYYYYYYYYYYYYYYYYok.......k....",
    "kooooooooooooooooook......RrkrR.",
    ".kkkkkkkkkkkkkkkkkk.......RRkRR.",
    "..........................RrkrR.",
]

# Program icon, 16x16: the same motif drawn pixel by pixel for the small
# size (the About window's small icon uses it too).
KITE_16 = [
    "...........kk...",
    "..........kRYk..",
    ".........kRRYYk.",
    "........kRRRYYYk",
    "........kBBBRRRk",
    ".........kBBRRk.",
    ".kkkk....kBBRRk.",
    "kWWWWk....kBRk..",
    "kWYYYYkkk.kBRk..",
    "kWYYYYYYok.kk...",
    "kWYYYYYYok..k...",
    "kWYYYYYYok.RkR..",
    "kWYYYYYYok...k..",
    "kWYYYYYYok...k..",
    "kooooooook..RkR.",
    ".kkkkkkkk.....k.",
]

# About window product picture, 32x32: the program icon's picture with the
# kite's line running down to the folder, which is flying it.
ABOUT_32 = [
    "......................k.........",
    ".....................kkk........",
    "....................kRkYk.......",
    "...................kRRkYYk......",
    "..................kRRRkYYYk.....",
    ".................kRRRRkYYYYk....",
    "................kkkkkkkkkkkkk...",
    "................kBBBBBkRRRRRk...",
    ".................kBBBBkRRRRk....",
    ".................kBBBBkRRRRk....",
    ".................dkBBBkRRRk.....",
    "................d.kBBBkRRRk.....",
    "................d..kBBkRRk......",
    ".kkkkkkkk......d...kBBkRRk......",
    "kWWWWWWWWk.....d....kBkRk.......",
    "kWYYYYYYYYk...d.....kBkRk.......",
    "kWYYYYYYYYkkkkkkkkk..kkk........",
    "kWYYYYYYYYYYYYYYYYok.kkk........",
    "kWYYYYYYYYYYYYYYYYok..k.........",
    "kooooooooooooooooook..k.........",
    "kWWWWWWWWWWWWWWWWWok..k.........",
    "kWYYYYYYYYYYYYYYYYok.RrkrR......",
    "kWYYYYYYYYYYYYYYYYok.RRkRR......",
    "kWYYYYYYYYYYYYYYYYok.RrkrR......",
    "kWYYYYYYYYYYYYYYYYok....k.......",
    "kWYYYYYYYYYYYYYYYYok....Rr.rR...",
    "kWYYYYYYYYYYYYYYYYok....RRkRR...",
    "kWYYYYYYYYYYYYYYYYok....RrkrR...",
    "kWYYYYYYYYYYYYYYYYok.......k....",
    "kooooooooooooooooook......RrkrR.",
    ".kkkkkkkkkkkkkkkkkk.......RRkRR.",
    "..........................RrkrR.",
]


# ---------------------------------------------------------------------------
# Icon encoding
# ---------------------------------------------------------------------------

def check_map(rows):
    """Raise ValueError unless rows is a square 16x16 or 32x32 pixel map."""
    size = len(rows)
    if size not in (16, 32):
        raise ValueError("pixel map must have 16 or 32 rows, has %d" % size)
    for y, row in enumerate(rows):
        if len(row) != size:
            raise ValueError("row %d is %d pixels wide, expected %d"
                             % (y, len(row), size))
        for x, ch in enumerate(row):
            if ch != TRANSPARENT and ch not in COLOUR_INDEX:
                raise ValueError("unknown colour %r at (%d, %d)" % (ch, x, y))
    return size


def row_stride(width, bits_per_pixel):
    """Bytes in one bitmap row: rows are padded to a 4-byte boundary."""
    return (width * bits_per_pixel + 31) // 32 * 4


def encode_image(rows):
    """Return the icon image for a pixel map: header, palette, XOR, AND."""
    size = check_map(rows)
    xor_stride = row_stride(size, 4)
    and_stride = row_stride(size, 1)

    xor_bits = bytearray()
    and_bits = bytearray()
    # Device-independent bitmaps store the bottom row first.
    for row in reversed(rows):
        xor_row = bytearray(xor_stride)
        and_row = bytearray(and_stride)
        for x, ch in enumerate(row):
            if ch == TRANSPARENT:
                index = 0  # black under a set mask bit leaves the screen as is
                and_row[x // 8] |= 0x80 >> (x % 8)
            else:
                index = COLOUR_INDEX[ch]
            # Two pixels a byte, the left one in the high nibble.
            xor_row[x // 2] |= index << 4 if x % 2 == 0 else index
        xor_bits += xor_row
        and_bits += and_row

    header = struct.pack(
        "<IiiHHIIiiII",
        40,                           # biSize
        size,                         # biWidth
        size * 2,                     # biHeight: XOR and AND bitmaps together
        1,                            # biPlanes
        4,                            # biBitCount
        0,                            # biCompression: BI_RGB
        len(xor_bits) + len(and_bits),  # biSizeImage
        0,                            # biXPelsPerMeter
        0,                            # biYPelsPerMeter
        0,                            # biClrUsed: all 16 colours
        0,                            # biClrImportant
    )
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0)
                       for _, (r, g, b) in PALETTE)
    return size, header + palette + bytes(xor_bits) + bytes(and_bits)


def build_ico(maps):
    """Return the bytes of an .ico file holding one image per pixel map."""
    images = [encode_image(rows) for rows in maps]
    directory = struct.pack("<HHH", 0, 1, len(images))  # reserved, icon, count
    offset = 6 + 16 * len(images)
    entries = b""
    for size, data in images:
        entries += struct.pack(
            "<BBBBHHII",
            size,       # bWidth
            size,       # bHeight
            16,         # bColorCount
            0,          # bReserved
            1,          # wPlanes
            4,          # wBitCount
            len(data),  # dwBytesInRes
            offset,     # dwImageOffset
        )
        offset += len(data)
    return directory + entries + b"".join(data for _, data in images)


OUTPUTS = [
    ("pathkite.ico", [KITE_32, KITE_16]),
    ("about16.ico", [KITE_16]),
    ("about32.ico", [ABOUT_32]),
]


def main(argv):
    if len(argv) > 2:
        sys.stderr.write("usage: %s [output-directory]\n" % argv[0])
        return 2
    out_dir = argv[1] if len(argv) == 2 else os.path.dirname(
        os.path.abspath(__file__))
    os.makedirs(out_dir, exist_ok=True)
    for name, maps in OUTPUTS:
        path = os.path.join(out_dir, name)
        with open(path, "wb") as f:
            f.write(build_ico(maps))
        print("wrote %s (%s)" % (path, ", ".join(
            "%dx%d" % (len(m), len(m)) for m in maps)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
