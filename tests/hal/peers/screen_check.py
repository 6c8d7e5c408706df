#!/usr/bin/python3
"""Checks of the graphics layer's screens with PIL (python3-pil).

scene SCREEN.png MANIFEST     every pixel of a colour the manifest names lies within one of the
                              rectangles given for that colour ("region R G B x0 y0 x1 y1", right
                              and bottom exclusive), and every such colour appears; each point
                              ("point X Y R G B") has its colour; every pixel of each backdrop
                              rectangle ("backdrop x0 y0 x1 y1 CELL R G B R G B") shows the
                              backdrop's checker of two colours in CELL-pixel squares
changed BEFORE.png AFTER.png x0 y0 x1 y1 [x0 y0 x1 y1 ...]
                              the two screens differ only within the union (bounding box) of the
                              rectangles, and within each rectangle somewhere
Prints what it found; exits 0 when the check holds, 1 when not.
"""
import sys

from PIL import Image, ImageChops


def inside(x, y, rect):
    return rect[0] <= x < rect[2] and rect[1] <= y < rect[3]


def scene(screen_path, manifest_path):
    screen = Image.open(screen_path).convert("RGB")
    width, height = screen.size
    allowed = {}
    points = []
    backdrops = []
    with open(manifest_path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            values = [int(v) for v in parts[1:]]
            if parts[0] == "region":
                allowed.setdefault(tuple(values[0:3]), []).append(values[3:7])
            elif parts[0] == "point":
                points.append(values)
            elif parts[0] == "backdrop":
                backdrops.append(values)
    data = screen.load()
    seen = dict((colour, 0) for colour in allowed)
    stray = {}
    for y in range(height):
        for x in range(width):
            colour = data[x, y]
            rects = allowed.get(colour)
            if rects is None:
                continue
            seen[colour] += 1
            if not any(inside(x, y, r) for r in rects):
                stray.setdefault(colour, (x, y, 0))
                first = stray[colour]
                stray[colour] = (first[0], first[1], first[2] + 1)
    ok = True
    for colour, (x, y, count) in stray.items():
        print("colour %s: %d pixels outside its bounds, the first at (%d, %d)" % (colour, count, x, y))
        ok = False
    for colour, count in seen.items():
        if count == 0:
            print("colour %s does not appear" % (colour,))
            ok = False
    for x, y, r, g, b in points:
        if data[x, y] != (r, g, b):
            print("point (%d, %d) is %s, not %s" % (x, y, data[x, y], (r, g, b)))
            ok = False
    for x0, y0, x1, y1, cell, r1, g1, b1, r2, g2, b2 in backdrops:
        wrong = 0
        for y in range(y0, y1):
            for x in range(x0, x1):
                expected = (r1, g1, b1) if ((x // cell) + (y // cell)) % 2 == 0 else (r2, g2, b2)
                if data[x, y] != expected:
                    if wrong == 0:
                        print("backdrop (%d, %d) is %s, not %s" % (x, y, data[x, y], expected))
                    wrong += 1
        if wrong:
            print("backdrop %s: %d pixels differ" % ((x0, y0, x1, y1), wrong))
            ok = False
    print("%d colours, %d points, %d backdrop areas checked" % (len(allowed), len(points), len(backdrops)))
    return ok


def changed(before_path, after_path, rects):
    before = Image.open(before_path).convert("RGB")
    after = Image.open(after_path).convert("RGB")
    difference = ImageChops.difference(before, after)
    box = difference.getbbox()
    union = (min(r[0] for r in rects), min(r[1] for r in rects), max(r[2] for r in rects), max(r[3] for r in rects))
    print("changed box %s, allowed %s" % (box, union))
    if box is None:
        return False
    if box[0] < union[0] or box[1] < union[1] or box[2] > union[2] or box[3] > union[3]:
        return False
    for r in rects:
        if difference.crop(tuple(r)).getbbox() is None:
            print("nothing changed within %s" % (r,))
            return False
    return True


def main(argv):
    if argv[1] == "scene":
        ok = scene(argv[2], argv[3])
    elif argv[1] == "changed":
        values = [int(v) for v in argv[4:]]
        ok = changed(argv[2], argv[3], [values[i:i + 4] for i in range(0, len(values), 4)])
    else:
        print(__doc__)
        return 2
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
