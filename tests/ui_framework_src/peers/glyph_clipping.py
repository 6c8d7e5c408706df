#!/usr/bin/python3
"""Reads a saved screen with PIL and looks at the columns of a rectangle that hold a colour.
  cut PNG x0,y0,x1,y1 rrggbb N OUT   writes to OUT the width, from x0, at which a box's right edge
                                     runs through the middle of the N-th run of such columns
                                     (a glyph), or fails when there are fewer runs;
  check PNG REF WHOLE PIXEL rrggbb   REF, WHOLE and PIXEL are rectangles x0,y0,x1,y1; WHOLE and
                                     PIXEL are as wide as each other and start where REF does.
                                     PIXEL (clipped per pixel) must show exactly the reference's
                                     columns up to its edge; WHOLE (whole glyphs only) must show
                                     only columns of the reference, leave out the glyph that
                                     crosses its edge, and show the glyphs before it.
Exits 0 when that holds, printing every failure."""
import sys

from PIL import Image


def near(a, b):
    return all(abs(x - y) <= 24 for x, y in zip(a, b))


def columns(image, box, want):
    x0, y0, x1, y1 = box
    return [any(near(image.getpixel((x, y)), want) for y in range(y0, y1)) for x in range(x0, x1)]


def runs(mask):
    found, start = [], None
    for i, on in enumerate(mask + [False]):
        if on and start is None:
            start = i
        elif not on and start is not None:
            found.append((start, i))
            start = None
    return found


def rect(text):
    return tuple(int(v) for v in text.split(","))


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


image = Image.open(sys.argv[2]).convert("RGB")
if sys.argv[1] == "cut":
    glyphs = runs(columns(image, rect(sys.argv[3]), colour(sys.argv[4])))
    n = int(sys.argv[5])
    if len(glyphs) < n:
        print("only %d glyphs" % len(glyphs))
        sys.exit(1)
    start, end = glyphs[n - 1]
    with open(sys.argv[6], "w") as out:
        out.write("%d\n" % ((start + end) // 2))
    sys.exit(0)

want = colour(sys.argv[6])
reference = columns(image, rect(sys.argv[3]), want)
whole = columns(image, rect(sys.argv[4]), want)
pixel = columns(image, rect(sys.argv[5]), want)
width = len(pixel)
bad = []
if pixel != reference[:width]:
    bad.append("per-pixel clipping differs from the reference up to the edge")
if any(w and not r for w, r in zip(whole, reference)):
    bad.append("whole-glyph clipping shows columns the reference does not")
crossing = [g for g in runs(reference) if g[0] < width < g[1]]
if not crossing:
    bad.append("no glyph of the reference crosses the edge")
else:
    start, _ = crossing[0]
    if any(whole[start:width]):
        bad.append("the glyph crossing the edge is drawn")
    if whole[:start] != reference[:start]:
        bad.append("the glyphs before the edge are not all drawn")
for b in bad:
    print(b)
sys.exit(1 if bad else 0)
