#!/usr/bin/env python3
"""Pixel facts of screenshots (PNG, read through ImageMagick's convert).

  measure.py side-entry SHOT N        window point of the side bar's N-th line of text (from 0)
  measure.py frames SHOT THEME X0 Y0 X1 Y1
                                      the frames of controls in a region: each vertical side in the
                                      stroke colour, and whether the frame's top and bottom edges are
                                      single rows of that colour (crisp) or spread over two (blurred)
  measure.py selection SHOT THEME     the accent-filled boxes (selected items): their place, and the
                                      share of their ink that is the selection stroke's white
  measure.py bars SHOT THEME          the rows of the full-width strokes under the bars and over the
                                      status bar (the tab strip's height follows from them)
  measure.py right-edge SHOT THEME    the rightmost column holding a long vertical stroke, against the
                                      window's width (a column's frame kept inside the window)
  measure.py framed SHOT THEME N      window point inside the N-th framed control (from 0, left to right)
                                      of the page's first row of controls
"""
import subprocess
import sys

STROKE = {"light": (220, 220, 220), "dark": (58, 61, 68)}
SURFACE = {"light": (245, 247, 250), "dark": (34, 35, 39)}
ACCENT = {"light": (0, 82, 217), "dark": (75, 135, 255)}


class Image:
    def __init__(self, path):
        data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos : pos + 1].isspace():
                pos += 1
            if data[pos : pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end : end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        self.w, self.h = int(fields[1]), int(fields[2])
        self.px = data[pos + 1 :]

    def at(self, x, y):
        i = (y * self.w + x) * 3
        return tuple(self.px[i : i + 3])


def near(a, b, tol=0):
    return all(abs(p - q) <= tol for p, q in zip(a, b))


def vertical_runs(img, colour, x0, y0, x1, y1, least):
    runs = []
    for x in range(x0, x1):
        y = y0
        while y < y1:
            if near(img.at(x, y), colour):
                start = y
                while y < y1 and near(img.at(x, y), colour):
                    y += 1
                if y - start >= least:
                    runs.append((x, start, y - 1))
            y += 1
    return runs


def side_bar_line(img, n):
    # The side bar's right edge: the leftmost long vertical run of one colour past x 80.
    mid = img.h // 2
    for x in range(80, img.w // 2):
        c = img.at(x, mid)
        top = mid
        while top > 0 and img.at(x, top - 1) == c:
            top -= 1
        bottom = mid
        while bottom < img.h - 1 and img.at(x, bottom + 1) == c:
            bottom += 1
        ground = img.at(x - 3, mid)
        if bottom - top > img.h // 2 and c != ground:
            break
    else:
        raise SystemExit("no side bar")
    lines, inside = [], False
    for y in range(top + 2, bottom - 1):
        ink = any(sum(abs(p - q) for p, q in zip(img.at(xx, y), ground)) > 90 for xx in range(6, x - 12))
        if ink and not inside:
            lines.append([y, y])
        if ink:
            lines[-1][1] = y
        inside = ink
    if n >= len(lines):
        raise SystemExit(f"only {len(lines)} lines")
    a, b = lines[n]
    return 40, (a + b) // 2


def frames(img, theme, x0, y0, x1, y1):
    """Buttons: boxes of the surface colour between two sides, runs of the
    stroke colour of the same height; each top and bottom edge is crisp
    when a row beside it, in the middle of the box, is the stroke colour
    itself."""
    stroke, surface = STROKE[theme], SURFACE[theme]
    # Sides cut by the region's edges are left out: their ends are not the frame's.
    runs = [
        r for r in vertical_runs(img, stroke, x0, y0, x1, y1, 12) if r[2] - r[1] <= 80 and y0 < r[1] and r[2] < y1 - 1
    ]
    crisp = blurred = 0

    def face(x, top, bottom):
        return near(img.at(x, (top + bottom) // 2), surface, 1)

    for i, (left, top, bottom) in enumerate(runs):
        if not face(left + 2, top, bottom):
            continue
        right = next(
            (r[0] for r in runs[i + 1 :] if r[1] == top and r[2] == bottom and face(r[0] - 2, top, bottom)), None
        )
        if right is None:
            continue
        middle = (left + right) // 2
        for edge in (top, bottom):
            rows = range(edge - 2, edge + 3)
            if any(near(img.at(middle, y), stroke, 2) for y in rows):
                crisp += 1
            else:
                blurred += 1
                print(f"blurred edge at x {middle} y {edge}: " + " ".join(str(img.at(middle, y)) for y in rows))
    print(f"frame edges: {crisp} crisp, {blurred} blurred")
    return blurred == 0


def selection(img, theme):
    accent = ACCENT[theme]
    boxes, seen = [], set()
    for y in range(img.h):
        for x in range(img.w):
            if (x, y) in seen or not near(img.at(x, y), accent, 3):
                continue
            right = x
            while right + 1 < img.w and near(img.at(right + 1, y), accent, 3):
                right += 1
            if right - x < 20:
                continue
            bottom = y
            while bottom + 1 < img.h and near(img.at(x, bottom + 1), accent, 3):
                bottom += 1
            if bottom - y < 8 or not near(img.at((x + right) // 2, y + 1), accent, 3):
                continue  # a frame, not a filled box
            for yy in range(y, bottom + 1):
                for xx in range(x, right + 1):
                    seen.add((xx, yy))
            ink = white = 0
            for yy in range(y, bottom + 1):
                for xx in range(x, right + 1):
                    c = img.at(xx, yy)
                    if not near(c, accent, 24):
                        ink += 1
                        white += min(c) > 200
            boxes.append((x, y, right, bottom, ink, white))
    for x, y, r, b, ink, white in boxes:
        share = white / ink if ink else 0
        print(f"selected box x {x}-{r} y {y}-{b}: ink {ink} px, {share:.0%} of it white")
    return boxes


def bars(img, theme, quiet=False):
    stroke = STROKE[theme]
    rows = [y for y in range(img.h) if all(near(img.at(x, y), stroke) for x in range(img.w // 2, img.w - 2, 7))]
    if not quiet:
        print("full-width stroke rows:", rows)
    return rows


def right_edge(img, theme):
    stroke = STROKE[theme]
    runs = vertical_runs(img, stroke, img.w // 2, 0, img.w, img.h, img.h // 4)
    right = max((x for x, _, _ in runs), default=None)
    print(f"rightmost long vertical stroke at x {right} of width {img.w}")
    return right


def page_top(img, theme):
    rows = bars(img, theme, quiet=True)
    return rows[1] if len(rows) > 1 else 0


def framed(img, theme, n):
    stroke = STROKE[theme]
    top = page_top(img, theme)
    runs = vertical_runs(img, stroke, 210, top + 2, img.w - 2, min(top + 220, img.h), 14)
    # Left sides: the frame's top edge runs off to the right of them.
    sides = [
        r
        for r in runs
        if r[2] - r[1] <= 80 and any(near(img.at(r[0] + 4, y), stroke, 2) for y in range(r[1] - 2, r[1] + 2))
    ]
    if not sides:
        raise SystemExit("no framed control")
    first_top = min(r[1] for r in sides)
    row = sorted(r for r in sides if abs(r[1] - first_top) <= 16)
    if n >= len(row):
        raise SystemExit(f"only {len(row)} framed controls")
    x, a, b = row[n]
    return x + 12, (a + b) // 2


def main():
    command, path = sys.argv[1], sys.argv[2]
    img = Image(path)
    if command == "side-entry":
        x, y = side_bar_line(img, int(sys.argv[3]))
        print(f"{x},{y}")
    elif command == "frames":
        sys.exit(0 if frames(img, sys.argv[3], *map(int, sys.argv[4:8])) else 1)
    elif command == "selection":
        selection(img, sys.argv[3])
    elif command == "bars":
        bars(img, sys.argv[3])
    elif command == "framed":
        x, y = framed(img, sys.argv[3], int(sys.argv[4]))
        print(f"{x},{y}")
    elif command == "right-edge":
        right_edge(img, sys.argv[3])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
