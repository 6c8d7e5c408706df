#!/usr/bin/python3
"""Reads a saved screen with PIL and checks its colours. Arguments: the PNG, then checks:
x,y=rrggbb      the pixel at x,y has that colour (each channel within 24);
x0,y0,x1,y1~rrggbb  some pixel of the rectangle (right and bottom exclusive) has it;
x0,y0,x1,y1~rrggbb*N  at least N pixels of the rectangle have it (an area, not the blend of an edge);
x0,y0,x1,y1!rrggbb  no pixel of the rectangle has it;
any of these ending in @T  with each channel within T instead (two shades of the panels lie
                    within 24 of each other).
A rectangle reaching past the screen fails its check.
Exits 0 when all hold, printing every failure."""
import sys

from PIL import Image, ImageChops

TOLERANCE = 24


def near(a, b, tolerance=TOLERANCE):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def matching(image, box, want, tolerance=TOLERANCE):
    """The number of pixels of the rectangle within tolerance of want in every channel: each
    channel is turned into a mask of the values near its own (a lookup table), the masks are
    multiplied together, and the histogram counts the pixels left set."""
    mask = None
    for band, value in zip(image.crop(box).split(), want):
        table = [255 if abs(v - value) <= tolerance else 0 for v in range(256)]
        near_value = band.point(table)
        mask = near_value if mask is None else ImageChops.multiply(mask, near_value)
    return mask.histogram()[255]


image = Image.open(sys.argv[1]).convert("RGB")
width, height = image.size
bad = 0
for spec in sys.argv[2:]:
    for mark in "=~!":
        if mark in spec:
            where, want = spec.split(mark)
            values = [int(v) for v in where.split(",")]
            least = 1
            tolerance = TOLERANCE
            if "@" in want:
                want, tolerance = want.split("@")
                tolerance = int(tolerance)
            if "*" in want:
                want, least = want.split("*")
                least = int(least)
            want = colour(want)
            break
    if mark == "=":
        got = image.getpixel(tuple(values))
        ok = near(got, want, tolerance)
        detail = "got %s" % (got,)
    elif values[0] < 0 or values[1] < 0 or values[2] > width or values[3] > height:
        ok = False
        detail = "the rectangle reaches past the %dx%d screen" % (width, height)
    else:
        found = values[2] > values[0] and values[3] > values[1] and matching(image, values, want, tolerance) >= least
        ok = found if mark == "~" else not found
        detail = "found" if found else "not found"
    if not ok:
        print("%s: %s" % (spec, detail))
        bad += 1
sys.exit(1 if bad else 0)
