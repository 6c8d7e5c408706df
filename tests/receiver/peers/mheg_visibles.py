#!/usr/bin/python3
"""Reads a saved screen with PIL and checks the MHEG visibles drawn on it. Arguments: the PNG,
then boxes in the pixels of the MHEG plane (the screen may show the plane scaled: each box is
scaled by the screen's width over the plane's 1280), each "KIND:x,y,w,h:..." :
  rect:x,y,w,h:LINE:FILL:PEN   the box's inside (PEN pixels in from each edge) is FILL and a band
                               of PEN pixels along each edge is LINE (colours rrggbb; the pixel
                               next to each edge of a band is left out, where the screen's
                               scaling blends);
  text:x,y,w,h:BACKGROUND      the box's corners, away from the glyphs, are BACKGROUND, and some
                               pixel inside, away from the box's edge pixels (which the screen's
                               scaling blends with what lies around the box), is not (the glyphs);
  gone:x,y,w,h:COLOUR          no pixel of the box is COLOUR.
Each channel within 24. Exits 0 when all hold, printing every failure."""
import sys

from PIL import Image

TOLERANCE = 24


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def near(a, b):
    return all(abs(x - y) <= TOLERANCE for x, y in zip(a, b))


image = Image.open(sys.argv[1]).convert("RGB")
pixels = image.load()
bad = 0


def expect(x, y, want, what):
    global bad
    got = pixels[x, y]
    if not near(got, want):
        print("%s: pixel %d,%d is %02x%02x%02x, not %02x%02x%02x" % ((what, x, y) + tuple(got) + tuple(want)))
        bad += 1


SCALE = image.size[0] / 1280.0


def scaled(v):
    return int(round(v * SCALE))


for check in sys.argv[2:]:
    kind, box, *rest = check.split(":")
    x0, y0, w0, h0 = (int(v) for v in box.split(","))
    x, y = scaled(x0), scaled(y0)
    w, h = scaled(x0 + w0) - x, scaled(y0 + h0) - y
    if kind == "rect":
        line, fill = colour(rest[0]), colour(rest[1])
        pen = scaled(int(rest[2]))
        # The inside, sampled on a grid, and the four edges' bands at their middles and corners.
        for fx in (0.25, 0.5, 0.75):
            for fy in (0.25, 0.5, 0.75):
                expect(x + pen + int((w - 2 * pen) * fx), y + pen + int((h - 2 * pen) * fy), fill, check + " inside")
        for d in range(1, pen - 1):
            for fx in (0.1, 0.5):
                px = x + int((w - 1) * fx)
                expect(px, y + d, line, check + " top")
                expect(px, y + h - 1 - d, line, check + " bottom")
            for fy in (0.25, 0.5):
                py = y + int((h - 1) * fy)
                expect(x + d, py, line, check + " left")
                expect(x + w - 1 - d, py, line, check + " right")
        # Two pixels outside the box the rectangle is not drawn.
        for px, py in ((x - 2, y + h // 2), (x + w + 1, y + h // 2), (x + w // 2, y - 2), (x + w // 2, y + h + 1)):
            if near(pixels[px, py], line) or near(pixels[px, py], fill):
                print("%s: pixel %d,%d outside the box is drawn" % (check, px, py))
                bad += 1
    elif kind == "text":
        background = colour(rest[0])
        for px, py in ((x + 1, y + 1), (x + w - 2, y + 1), (x + 1, y + h - 2), (x + w - 2, y + h - 2)):
            expect(px, py, background, check + " corner")
        if all(near(pixels[px, py], background) for px in range(x + 1, x + w - 1) for py in range(y + 1, y + h - 1)):
            print("%s: no glyph drawn" % check)
            bad += 1
    elif kind == "gone":
        want = colour(rest[0])
        found = sum(1 for px in range(x, x + w) for py in range(y, y + h) if near(pixels[px, py], want))
        if found:
            print("%s: %d pixels still of the colour" % (check, found))
            bad += 1
    else:
        print("unknown check " + check)
        bad += 1
sys.exit(1 if bad else 0)
