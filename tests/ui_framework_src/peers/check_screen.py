#!/usr/bin/python3
"""Reads a saved screen with PIL and checks its colours. Arguments: the PNG, then checks:
x,y=rrggbb      the pixel at x,y has that colour (each channel within 24);
x0,y0,x1,y1~rrggbb  some pixel of the rectangle (right and bottom exclusive) has it;
x0,y0,x1,y1~rrggbb*N  at least N pixels of the rectangle have it (an area, not the blend of an edge);
x0,y0,x1,y1!rrggbb  no pixel of the rectangle has it.
Exits 0 when all hold, printing every failure."""
import sys

from PIL import Image


def near(a, b):
    return all(abs(x - y) <= 24 for x, y in zip(a, b))


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def pixels(image, box):
    x0, y0, x1, y1 = box
    return (image.getpixel((x, y)) for y in range(y0, y1) for x in range(x0, x1))


image = Image.open(sys.argv[1]).convert("RGB")
bad = 0
for spec in sys.argv[2:]:
    for mark in "=~!":
        if mark in spec:
            where, want = spec.split(mark)
            values = [int(v) for v in where.split(",")]
            least = 1
            if "*" in want:
                want, least = want.split("*")
                least = int(least)
            want = colour(want)
            break
    if mark == "=":
        got = image.getpixel(tuple(values))
        ok = near(got, want)
        detail = "got %s" % (got,)
    else:
        count = 0
        for p in pixels(image, values):
            if near(p, want):
                count += 1
                if count >= least:
                    break
        found = count >= least
        ok = found if mark == "~" else not found
        detail = "found" if found else "not found"
    if not ok:
        print("%s: %s" % (spec, detail))
        bad += 1
sys.exit(1 if bad else 0)
