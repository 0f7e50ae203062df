#!/usr/bin/env python3
"""Writes 304.bmp..307.bmp, the toolbar item images that the host application's
executable carries (item types Other, Separator, Space and Flexible Space).

Each image is 48 x 40, 24-bit, bottom-up BI_RGB, and every pixel is either the
image's background colour or its mark colour, so a test can predict any pixel:

  id   item            background (corner)  mark        mark
  304  Other           D8 E4 F4 light blue  2A 4A 7A    gear: ring r 3..8, 8 teeth to r 11
  305  Separator       E8 E8 E0 light grey  50 50 50    vertical bar x 23..24, y 4..35
  306  Space           E4 F2 E0 light green 90 B0 88    dotted frame x 6..41, y 6..33
  307  Flexible Space  F6 E8 D8 light tan   8A 4A 10    double arrow across rows 19..20

Colours are R G B; the centre of the image is (23.5, 19.5).
Run it again after changing a rule; the .bmp files are committed.
"""
import math
import os
import struct

WIDTH, HEIGHT = 48, 40
CX, CY = 23.5, 19.5


def gear(x, y):
    r = math.hypot(x - CX, y - CY)
    if 3 <= r <= 8:
        return True
    tooth = (math.atan2(y - CY, x - CX) + math.pi / 16) % (math.pi / 4) < math.pi / 8
    return 8 < r <= 11 and tooth


def separator(x, y):
    return 23 <= x <= 24 and 4 <= y <= 35


def space(x, y):
    on_side = x in (6, 41) and 6 <= y <= 33 and y % 4 < 2
    on_top_or_bottom = y in (6, 33) and 6 <= x <= 41 and x % 4 < 2
    return on_side or on_top_or_bottom


def double_arrow(x, y):
    offset = abs(y - CY)  # 0.5 on the two shaft rows
    shaft = 8 <= x <= 39 and offset < 1
    left_head = 6 <= x <= 13 and offset <= (x - 6) + 0.5
    right_head = 34 <= x <= 41 and offset <= (41 - x) + 0.5
    return shaft or left_head or right_head


IMAGES = {
    304: ((0xD8, 0xE4, 0xF4), (0x2A, 0x4A, 0x7A), gear),
    305: ((0xE8, 0xE8, 0xE0), (0x50, 0x50, 0x50), separator),
    306: ((0xE4, 0xF2, 0xE0), (0x90, 0xB0, 0x88), space),
    307: ((0xF6, 0xE8, 0xD8), (0x8A, 0x4A, 0x10), double_arrow),
}


def bmp_bytes(background, mark, is_mark):
    stride = (WIDTH * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(HEIGHT)):  # bottom-up: the last row comes first
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = mark if is_mark(x, y) else background
            row += bytes((b, g, r))
        rows.append(bytes(row.ljust(stride, b"\0")))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + pixels


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for bitmap_id, (background, mark, is_mark) in IMAGES.items():
        with open(os.path.join(here, f"{bitmap_id}.bmp"), "wb") as out:
            out.write(bmp_bytes(background, mark, is_mark))


if __name__ == "__main__":
    main()
