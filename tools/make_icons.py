#!/usr/bin/env python3
"""Draws the programs' icons and writes them as .ico files: 32 x 32 pixels
in the 16 standard colours, with a transparency mask.

    make_icons.py OUTPUT_FOLDER    writes brisola.ico and corvanta.ico

The menu's icon is a small picture of the menu: a half disc on blue at the
top, over two buttons. The editor's shows a yellow ruler standing at the left
beside a smaller picture of the menu."""
import os
import struct
import sys

# The 16 standard colours, by index.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, SILVER, GREY, RED, YELLOW, BLUE, WHITE = 0, 4, 7, 8, 9, 11, 12, 15
SIZE = 32


class Canvas:
    def __init__(self):
        self.px = [[None] * SIZE for _ in range(SIZE)]  # None: transparent

    def rect(self, x0, y0, x1, y1, colour):
        """Fills x0..x1, y0..y1 inclusive."""
        for y in range(max(0, y0), min(SIZE - 1, y1) + 1):
            for x in range(max(0, x0), min(SIZE - 1, x1) + 1):
                self.px[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        self.rect(x0, y0, x1, y0, colour)
        self.rect(x0, y1, x1, y1, colour)
        self.rect(x0, y0, x0, y1, colour)
        self.rect(x1, y0, x1, y1, colour)

    def half_disc(self, cx, cy, r, colour):
        """The upper half of a disc whose centre lies on row cy."""
        for y in range(cy - r, cy + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r:
                    self.rect(x, y, x, y, colour)


def menu_picture(c, x0, y0, x1, y1):
    """The menu window: blue top with a half disc, two buttons below."""
    c.rect(x0, y0, x1, y1, WHITE)
    c.frame(x0, y0, x1, y1, BLACK)
    mid = y0 + (y1 - y0) * 9 // 20
    c.rect(x0 + 1, y0 + 1, x1 - 1, mid, BLUE)
    cx = (x0 + x1) // 2
    c.half_disc(cx, mid, min((x1 - x0) // 3, mid - y0 - 2), YELLOW if x0 > 8 else RED)
    span = y1 - mid - 2
    for k in range(2):
        top = mid + 2 + k * span // 2
        bottom = top + span // 2 - 3
        c.rect(x0 + 2, top, x1 - 2, bottom, SILVER)
        c.frame(x0 + 2, top, x1 - 2, bottom, BLACK)
        c.rect(x0 + 3, top + 1, x1 - 3, top + 1, WHITE)


def menu_icon():
    c = Canvas()
    menu_picture(c, 3, 2, 28, 29)
    return c


def editor_icon():
    c = Canvas()
    # The ruler: yellow, outlined, with marks along its left edge.
    c.rect(1, 1, 8, 30, YELLOW)
    c.frame(1, 1, 8, 30, BLACK)
    for y in range(4, 29, 3):
        c.rect(2, y, 4 if (y - 4) % 6 else 6, y, BLACK)
    menu_picture(c, 11, 3, 30, 28)
    return c


def ico(canvas):
    xor = b""
    for y in reversed(range(SIZE)):  # bottom-up rows
        row = bytearray()
        for x in range(0, SIZE, 2):
            a = canvas.px[y][x] or 0
            b = canvas.px[y][x + 1] or 0
            row.append((a << 4) | b)
        xor += bytes(row)
    mask = b""
    for y in reversed(range(SIZE)):
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (1 if canvas.px[y][x] is None else 0)
        mask += struct.pack(">I", bits)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(xor) + len(mask),
                         0, 0, 16, 0)
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1,
                                                           4, len(image), 6 + 16)
    return directory + image


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icons.py OUTPUT_FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, canvas in (("brisola.ico", menu_icon()), ("corvanta.ico", editor_icon())):
        with open(os.path.join(out, name), "wb") as f:
            f.write(ico(canvas))


if __name__ == "__main__":
    main()
