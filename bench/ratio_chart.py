"""A bar chart of ratios against their goals, as a PNG, with the standard
library only: one bar per figure, its length the measured ratio over the
goal (turned round for goals of "at least"), so that every bar that ends
left of the line met its goal. Rows carry the figure's number."""

import struct
import zlib

# 3x5 digits, one row of three bits per line.
_DIGITS = {
    "0": (7, 5, 5, 5, 7), "1": (2, 6, 2, 2, 7), "2": (7, 1, 7, 4, 7), "3": (7, 1, 7, 1, 7),
    "4": (5, 5, 7, 1, 1), "5": (7, 4, 7, 1, 7), "6": (7, 4, 7, 5, 7), "7": (7, 1, 1, 1, 1),
    "8": (7, 5, 7, 5, 7), "9": (7, 5, 7, 1, 7),
}
WIDTH, ROW, LEFT, SCALE_MAX = 640, 28, 48, 3.0
MET, MISSED, GOAL, INK, PAPER = (60, 160, 80), (200, 60, 50), (40, 40, 40), (90, 90, 90), (255, 255, 255)


def _png(path, width, height, pixels):
    rows = b"".join(b"\0" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                   chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def write(path, bars):
    """bars: [(number, (value, goal, at_most))]; answers the path, or None when there is nothing to chart."""
    if not bars:
        return None
    height = ROW * len(bars) + 16
    pixels = bytearray(PAPER * (WIDTH * height))

    def fill(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(height, y1)):
            for x in range(max(0, x0), min(WIDTH, x1)):
                pixels[(y * WIDTH + x) * 3:(y * WIDTH + x) * 3 + 3] = bytes(colour)

    span = WIDTH - LEFT - 16
    for row, (number, (value, goal, at_most)) in enumerate(bars):
        top = 8 + row * ROW
        for place, digit in enumerate(str(number)):
            for line, bits in enumerate(_DIGITS[digit]):
                for bit in range(3):
                    if bits >> (2 - bit) & 1:
                        x, y = 8 + place * 16 + bit * 4, top + 4 + line * 4
                        fill(x, y, x + 4, y + 4, INK)
        share = (value / goal) if at_most else (goal / value if value else SCALE_MAX)
        length = int(span * min(share, SCALE_MAX) / SCALE_MAX)
        fill(LEFT, top + 4, LEFT + max(length, 2), top + ROW - 4, MET if share <= 1 else MISSED)
    goal_x = LEFT + int(span / SCALE_MAX)
    fill(goal_x - 1, 0, goal_x + 1, height, GOAL)
    _png(path, WIDTH, height, pixels)
    return path
