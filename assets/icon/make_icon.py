#!/usr/bin/python3
"""Draws the window icon: a blue rounded square holding a pair of white
braces, 128 x 128 pixels, 8-bit RGBA PNG, written beside this script.
Only the standard library is used, so it runs on any machine."""
import math
import pathlib
import struct
import zlib

SIZE = 128
BLUE = (0, 82, 217)
WHITE = (255, 255, 255)


def rounded_square_coverage(x, y):
    # Signed distance to a square of side 112 with corner radius 24, centred.
    half, radius = 56.0, 24.0
    dx = max(abs(x - 64.0) - (half - radius), 0.0)
    dy = max(abs(y - 64.0) - (half - radius), 0.0)
    outside = math.hypot(dx, dy) - radius
    return min(max(0.5 - outside, 0.0), 1.0)


def segment_distance(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - ax - t * vx, py - ay - t * vy)


# A left brace as a polyline; the right one is its mirror image.
BRACE = [(52, 30), (44, 32), (42, 40), (42, 56), (38, 62), (32, 64),
         (38, 66), (42, 72), (42, 88), (44, 96), (52, 98)]


def brace_coverage(x, y):
    best = 1e9
    for points in (BRACE, [(128 - px, py) for px, py in BRACE]):
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            best = min(best, segment_distance(x, y, ax, ay, bx, by))
    return min(max(4.5 - best, 0.0), 1.0)


def pixel(x, y):
    cx, cy = x + 0.5, y + 0.5
    square = rounded_square_coverage(cx, cy)
    if square == 0.0:
        return (0, 0, 0, 0)
    mark = brace_coverage(cx, cy)
    rgb = tuple(round(b * (1 - mark) + w * mark) for b, w in zip(BLUE, WHITE))
    return rgb + (round(255 * square),)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
target = pathlib.Path(__file__).resolve().parent / "ordelle-128.png"
target.write_bytes(png(SIZE, SIZE, rows))
print(target)
