#!/usr/bin/env python3
"""Draw Pathkite's pictures and write them as Windows icon files.

Each icon file holds two kinds of images:

  - 16-colour images at 16 and 32 px, from pixel maps: one string per row,
    one character per pixel, each character naming a colour of the standard
    16-colour VGA palette ('.' is transparent). Each map becomes a 4-bit
    BI_RGB device-independent bitmap with its AND mask.
  - 32-bit images with an alpha channel at 16, 20, 24, 32, 40, 48, 64 and
    256 px, for every display scaling. The 16 and 32 px ones are the pixel
    maps again, pixel for pixel; the other sizes are drawn from the same
    design given as shapes on a 32-unit grid, each at its own size with
    smooth edges. They are stored PNG-compressed, as Windows Vista and later
    read at any size: as bitmaps they would make the program some 130 KB
    larger.

    pathkite.ico  the program icon
    about32.ico   the About window's product picture: the kite flown from
                  the folder
    tray-dark.ico the tray's icon for a dark taskbar: the program icon with
                  its dark lines drawn light (the program icon itself, dark
                  lines on a light ground, is the tray's for a light
                  taskbar), at the small icon's sizes only

Usage: make_icons.py [output-directory]   (default: next to this script)

Only the Python standard library is used, so the icons can be rebuilt on
any machine with Python 3.
"""

import os
import struct
import sys
import zlib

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


# The same pictures as shapes on a 32-unit grid (a unit is a pixel of the
# 32 px maps above, (0, 0) its top left corner), drawn in order, later ones
# over earlier ones. Each shape is ("poly", colour, points) or ("line",
# colour, width, points) for a polyline of that width.


def _bow(cx, cy):
    """A bow of the kite's tail: two red wings and a black knot."""
    return [
        ("poly", "R", [(cx - 2.5, cy - 1.5), (cx, cy - 0.2), (cx, cy + 0.2), (cx - 2.5, cy + 1.5)]),
        ("poly", "R", [(cx + 2.5, cy - 1.5), (cx, cy - 0.2), (cx, cy + 0.2), (cx + 2.5, cy + 1.5)]),
        ("poly", "r", [(cx - 1.2, cy - 0.5), (cx + 1.2, cy - 0.5), (cx + 1.2, cy + 0.5), (cx - 1.2, cy + 0.5)]),
        ("poly", "k", [(cx - 0.6, cy - 0.6), (cx + 0.6, cy - 0.6), (cx + 0.6, cy + 0.6), (cx - 0.6, cy + 0.6)]),
    ]


def _rect(colour, left, top, right, bottom):
    return ("poly", colour, [(left, top), (right, top), (right, bottom), (left, bottom)])


FOLDER_SHAPES = [
    # Outline, then the white edge, the yellow back, the olive fold, the front.
    ("poly", "k", [(0, 14), (1, 13), (9, 13), (11, 16), (19, 16), (20, 17), (20, 30), (19, 31), (1, 31), (0, 30)]),
    ("poly", "W", [(1, 14), (9, 14), (10.5, 17), (19, 17), (19, 30), (1, 30)]),
    ("poly", "Y", [(2, 15), (8.5, 15), (10, 18), (18, 18), (18, 19), (2, 19)]),
    _rect("o", 18, 17, 19, 30),
    _rect("o", 1, 19, 19, 20),
    _rect("W", 1, 20, 18, 21),
    _rect("W", 1, 21, 2, 29),
    _rect("Y", 2, 21, 18, 29),
    _rect("o", 1, 29, 19, 30),
]

KITE_SHAPES = [
    # The kite: a black outline and spars, four coloured quarters.
    ("poly", "k", [(22.5, -0.2), (29.2, 6.5), (22.5, 18), (15.8, 6.5)]),
    ("poly", "R", [(22, 1.6), (22, 6), (17.6, 6)]),
    ("poly", "Y", [(23, 1.6), (27.4, 6), (23, 6)]),
    ("poly", "B", [(17.6, 7), (22, 7), (22, 15.8)]),
    ("poly", "R", [(23, 7), (27.4, 7), (23, 15.8)]),
    # The bowed tail.
    ("line", "k", 1.0, [(22.5, 17), (22.5, 21.5), (23.5, 22.5), (26.5, 26.5), (28.5, 30.5), (28.5, 31.5)]),
] + _bow(23.5, 22.5) + _bow(26.5, 26.5) + _bow(28.5, 30.5)

# The program icon: the kite beside the folder.
KITE_SHAPES_ALL = FOLDER_SHAPES + KITE_SHAPES

# The About window's picture: the kite's line runs down to the folder.
ABOUT_SHAPES_ALL = FOLDER_SHAPES + [
    ("line", "d", 0.9, [(14.5, 15.5), (17.6, 10.2)]),
] + KITE_SHAPES


# ---------------------------------------------------------------------------
# Drawing
# ---------------------------------------------------------------------------

RGB = {letter: rgb for letter, rgb in PALETTE}


def _line_polygons(width, points):
    """The polyline as quadrilaterals, one a segment, with square joints."""
    polys = []
    half = width / 2.0
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        dx, dy = x1 - x0, y1 - y0
        length = (dx * dx + dy * dy) ** 0.5 or 1.0
        ux, uy = dx / length * half, dy / length * half  # along, half a width
        nx, ny = -uy, ux                                  # across
        polys.append([(x0 - ux + nx, y0 - uy + ny), (x1 + ux + nx, y1 + uy + ny),
                      (x1 + ux - nx, y1 + uy - ny), (x0 - ux - nx, y0 - uy - ny)])
    return polys


def _fill(canvas, side, polygon, value):
    """Sets every sample of canvas (side x side) whose centre is inside."""
    edges = list(zip(polygon, polygon[1:] + polygon[:1]))
    top = max(0, int(min(y for _, y in polygon)))
    bottom = min(side, int(max(y for _, y in polygon)) + 1)
    for row in range(top, bottom):
        cy = row + 0.5
        xs = []
        for (x0, y0), (x1, y1) in edges:
            if (y0 <= cy < y1) or (y1 <= cy < y0):
                xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        base = row * side
        for left, right in zip(xs[0::2], xs[1::2]):
            start = max(0, int(left + 0.5))
            stop = min(side, int(right + 0.5))
            if stop > start:
                canvas[base + start:base + stop] = bytes([value]) * (stop - start)


def render(shapes, size):
    """The shapes drawn at size x size px: rows of (r, g, b, a), top first.

    Each pixel is the average of a grid of samples, so edges are smooth.
    """
    samples = max(4, min(8, 2048 // size))
    side = size * samples
    scale = side / 32.0
    letters = [TRANSPARENT] + [letter for letter, _ in PALETTE]
    code = {letter: i for i, letter in enumerate(letters)}
    canvas = bytearray(side * side)  # 0: nothing drawn
    for shape in shapes:
        if shape[0] == "poly":
            polys = [shape[2]]
        else:
            polys = _line_polygons(shape[2], shape[3])
        for poly in polys:
            _fill(canvas, side, [(x * scale, y * scale) for x, y in poly], code[shape[1]])
    colours = [None] + [RGB[letter] for letter in letters[1:]]
    rows = []
    per_pixel = samples * samples
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = n = 0
            for sy in range(py * samples, py * samples + samples):
                base = sy * side + px * samples
                for value in canvas[base:base + samples]:
                    if value:
                        cr, cg, cb = colours[value]
                        r += cr
                        g += cg
                        b += cb
                        n += 1
            if n:
                row.append((r // n, g // n, b // n, (255 * n + per_pixel // 2) // per_pixel))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def map_to_rgba(rows):
    """A pixel map as rows of (r, g, b, a), pixel for pixel."""
    check_map(rows)
    return [[(0, 0, 0, 0) if ch == TRANSPARENT else RGB[ch] + (255,) for ch in row] for row in rows]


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


def encode_png(pixels):
    """A PNG file of the pixels: 8-bit RGBA, not interlaced."""
    size = len(pixels)
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


# The sizes of the 32-bit images.
TRUE_COLOUR_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)


def icon_images(maps, shapes, sizes=TRUE_COLOUR_SIZES):
    """The images of one icon file: (size, colour count, bits, data) each.

    maps: the 16-colour pixel maps, {16: rows, 32: rows}, written in the
    order of 32 then 16 and reused pixel for pixel at 32 bits; shapes: the
    design the other sizes are drawn from.
    """
    images = []
    for size in sorted(maps, reverse=True):
        images.append((size, 16, 4, encode_image(maps[size])[1]))
    for size in sizes:
        pixels = map_to_rgba(maps[size]) if size in maps else render(shapes, size)
        images.append((size, 0, 32, encode_png(pixels)))
    return images


def build_ico(images):
    """Return the bytes of an .ico file holding the images."""
    directory = struct.pack("<HHH", 0, 1, len(images))  # reserved, icon, count
    offset = 6 + 16 * len(images)
    entries = b""
    for size, colours, bits, data in images:
        entries += struct.pack(
            "<BBBBHHII",
            size % 256,  # bWidth: 0 stands for 256
            size % 256,  # bHeight
            colours,     # bColorCount: 0 for more than 256 colours
            0,           # bReserved
            1,           # wPlanes
            bits,        # wBitCount
            len(data),   # dwBytesInRes
            offset,      # dwImageOffset
        )
        offset += len(data)
    return directory + entries + b"".join(image[3] for image in images)


# The tray's icon for a dark taskbar: black lines become white, and the
# folder's white edge light grey, so that the picture keeps its shape on a
# dark ground. At the small icon's sizes from 96 to 240 DPI (16 to 40 px)
# and 48 px, which scales down for any other.
DARK_TASKBAR_COLOURS = {"k": "W", "W": "s"}
TRAY_SIZES = (16, 20, 24, 32, 40, 48)


def for_dark_taskbar_map(rows):
    return ["".join(DARK_TASKBAR_COLOURS.get(ch, ch) for ch in row) for row in rows]


def for_dark_taskbar_shapes(shapes):
    return [(shape[0], DARK_TASKBAR_COLOURS.get(shape[1], shape[1])) + tuple(shape[2:]) for shape in shapes]


OUTPUTS = [
    ("pathkite.ico", {32: KITE_32, 16: KITE_16}, KITE_SHAPES_ALL),
    ("about32.ico", {32: ABOUT_32}, ABOUT_SHAPES_ALL),
    ("tray-dark.ico", {32: for_dark_taskbar_map(KITE_32), 16: for_dark_taskbar_map(KITE_16)},
     for_dark_taskbar_shapes(KITE_SHAPES_ALL), TRAY_SIZES),
]


def main(argv):
    if len(argv) > 2:
        sys.stderr.write("usage: %s [output-directory]\n" % argv[0])
        return 2
    out_dir = argv[1] if len(argv) == 2 else os.path.dirname(
        os.path.abspath(__file__))
    os.makedirs(out_dir, exist_ok=True)
    for name, maps, shapes, *sizes in OUTPUTS:
        path = os.path.join(out_dir, name)
        images = icon_images(maps, shapes, *sizes)
        with open(path, "wb") as f:
            f.write(build_ico(images))
        print("wrote %s (%s)" % (path, ", ".join(
            "%dx%d %d-bit" % (size, size, bits) for size, _, bits, _ in images)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
