#!/usr/bin/python3
"""Reads two saved screens of one text entry with PIL whose only difference is where the cursor
is drawn. Arguments: the two PNGs, the entry's text rectangle x0,y0,x1,y1 (right and bottom
exclusive) and its background colour rrggbb. In each screen the cursor is what differs from the
other screen and covers background there; exits 0 when both cursors are found inside the rectangle on
the same rows and the first lies wholly left of the second, printing the columns found."""
import sys

from PIL import Image, ImageChops


def near(a, b):
    return all(abs(x - y) <= 24 for x, y in zip(a, b))


a = Image.open(sys.argv[1]).convert("RGB")
b = Image.open(sys.argv[2]).convert("RGB")
box = tuple(int(v) for v in sys.argv[3].split(","))
back = tuple(int(sys.argv[4][i:i + 2], 16) for i in (0, 2, 4))
diff = ImageChops.difference(a, b)
found = {0: [], 1: []}
for y in range(box[1], box[3]):
    for x in range(box[0], box[2]):
        if diff.getpixel((x, y)) == (0, 0, 0):
            continue
        pa, pb = a.getpixel((x, y)), b.getpixel((x, y))
        # The cursor of one screen covers background of the other (or a glyph's smaller part).
        if not near(pa, back) and near(pb, back):
            found[0].append((x, y))
        if not near(pb, back) and near(pa, back):
            found[1].append((x, y))
if not found[0] or not found[1]:
    print("no cursor in %s" % ("the first" if not found[0] else "the second"))
    sys.exit(1)
xa = (min(p[0] for p in found[0]), max(p[0] for p in found[0]))
xb = (min(p[0] for p in found[1]), max(p[0] for p in found[1]))
ya = (min(p[1] for p in found[0]), max(p[1] for p in found[0]))
yb = (min(p[1] for p in found[1]), max(p[1] for p in found[1]))
print("first cursor columns %d-%d rows %d-%d, second columns %d-%d rows %d-%d" % (xa + ya + xb + yb))
sys.exit(0 if xa[1] < xb[0] and ya == yb else 1)
