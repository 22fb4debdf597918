#!/usr/bin/env python3
"""Draws icon 128 (a small molecule: balls joined by sticks) as a 16-colour
.ico with a 32 x 32 and a 16 x 16 image. Run it to remake tessaline.ico."""
import struct
import sys

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_RED, GREY, SILVER, RED, BLUE, NAVY, WHITE = 0, 1, 8, 7, 9, 12, 4, 15
CLEAR = None

# Atoms on a 32-unit canvas: centre, radius, colour, shade, highlight.
ATOMS = [
    ((16, 15), 6.5, GREY, BLACK, SILVER),    # carbon
    ((6, 7), 4.5, RED, DARK_RED, WHITE),     # oxygen
    ((26, 6), 4.0, WHITE, SILVER, WHITE),    # hydrogen
    ((24, 26), 5.0, BLUE, NAVY, WHITE),      # nitrogen
    ((6, 25), 4.0, WHITE, SILVER, WHITE),    # hydrogen
]
BONDS = [(0, 1), (0, 2), (0, 3), (0, 4)]


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    cx, cy = ax + t * dx, ay + t * dy
    return ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5


def draw(size):
    scale = size / 32.0
    pixels = [[CLEAR] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            px, py = (x + 0.5) / scale, (y + 0.5) / scale
            for a, b in BONDS:
                (ax, ay), (bx, by) = ATOMS[a][0], ATOMS[b][0]
                d = segment_distance(px, py, ax, ay, bx, by)
                if d <= 1.9:
                    pixels[y][x] = SILVER if d <= 1.0 or size < 32 else GREY
    for (cx, cy), radius, colour, shade, highlight in ATOMS:
        for y in range(size):
            for x in range(size):
                px, py = (x + 0.5) / scale, (y + 0.5) / scale
                d = ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5
                if d > radius:
                    continue
                hx, hy = cx - radius * 0.35, cy - radius * 0.35
                light = ((px - hx) ** 2 + (py - hy) ** 2) ** 0.5
                if d > radius - 1.0 / scale:
                    pixels[y][x] = BLACK
                elif light < radius * 0.3:
                    pixels[y][x] = highlight
                elif d > radius * 0.75 and px + py > cx + cy:
                    pixels[y][x] = shade
                else:
                    pixels[y][x] = colour
    return pixels


def image(size):
    pixels = draw(size)
    colour_row = ((size * 4 + 31) // 32) * 4
    mask_row = ((size + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0,
                         (colour_row + mask_row) * size, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    colours = bytearray()
    mask = bytearray()
    for y in reversed(range(size)):  # rows bottom-up
        row = bytearray(colour_row)
        bits = bytearray(mask_row)
        for x in range(size):
            p = pixels[y][x]
            if p is CLEAR:
                bits[x // 8] |= 0x80 >> (x % 8)
                p = 0
            row[x // 2] |= p << (4 if x % 2 == 0 else 0)
        colours += row
        mask += bits
    return header + palette + bytes(colours) + bytes(mask)


def main(path):
    images = [image(32), image(16)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((32, 16), images):
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tessaline.ico")
