#!/usr/bin/python3
"""Checks of the graphics layer's screens with PIL (python3-pil).

scene SCREEN.png MANIFEST     every pixel of a colour the manifest names lies within one of the
                              rectangles given for that colour ("region R G B x0 y0 x1 y1", right
                              and bottom exclusive), and every such colour appears; each point
                              ("point X Y R G B") has its colour; every pixel of each backdrop
                              rectangle ("backdrop x0 y0 x1 y1 CELL R G B R G B") shows the
                              backdrop's checker of two colours in CELL-pixel squares
apart SCREEN.png x0 y0 x1 y1 X0 Y0 X1 Y1
                              white text on the paper at the first pixel of each rectangle: the
                              first ("rn") has two runs of inked columns (a column without ink
                              between the letters), the second ("m") one, of another width
changed BEFORE.png AFTER.png x0 y0 x1 y1 [x0 y0 x1 y1 ...]
                              the two screens differ only within the union (bounding box) of the
                              rectangles, and within each rectangle somewhere
images SCREEN.png MANIFEST    pictures drawn by the image command over the backdrop; the manifest has
                              "backdrop CELL R G B R G B", "draw PICTURE x0 y0 x1 y1 [blended]" (the
                              picture, any file PIL reads, repeated from (x0, y0) in rows and columns
                              and cut at the rectangle; blended when it has translucent pixels)
                              and, for a palette plane, "palette AARRGGBB ...".
                              Direct colour: the screen is PIL's alpha_composite of the pictures over
                              the backdrop, within 1 a channel. Palette: outside the rectangles the
                              screen is the backdrop; each opaque picture pixel whose nearest entry
                              (hal_pixel_models.nearest) is opaque shows that entry, or for a blended
                              picture the entry nearest to it (the palette's blend of an opaque entry
                              over any other)
text SCREEN.png MANIFEST      for each line "text NAME sx0 sy0 sx1 sy1 bx0 by0 bx1 by1 TOL" (a box's
                              surface and its text box): every pixel of the surface that is not its
                              paper (the colour at its top-left corner) lies within the text box,
                              which may grow by TOL rows above and below; some such pixel exists
sheet SCREEN.png CW CH COLUMNS COUNT INKED
                              glyphs in cells of CW x CH pixels, COLUMNS a row, COUNT cells used:
                              ink (any colour other than the one at (0, 0)) never lies in a cell's
                              last column or row, nor in a cell past COUNT; INKED cells hold ink
Prints what it found; exits 0 when the check holds, 1 when not.
"""
import os
import sys

from PIL import Image, ImageChops

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import hal_pixel_models  # noqa: E402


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


def checker_backdrop(size, cell, first, second):
    backdrop = Image.new("RGBA", size)
    data = backdrop.load()
    for y in range(size[1]):
        for x in range(size[0]):
            data[x, y] = (first if ((x // cell) + (y // cell)) % 2 == 0 else second) + (255,)
    return backdrop


def tiles(rect, size):
    """The positions of the copies of a picture of the size repeated over the rectangle."""
    for y in range(rect[1], rect[3], size[1]):
        for x in range(rect[0], rect[2], size[0]):
            yield x, y


def images(screen_path, manifest_path):
    screen = Image.open(screen_path).convert("RGB")
    draws = []
    palette = None
    with open(manifest_path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "backdrop":
                v = [int(p) for p in parts[1:]]
                cell, first, second = v[0], tuple(v[1:4]), tuple(v[4:7])
            elif parts[0] == "draw":
                draws.append((Image.open(parts[1]).convert("RGBA"), [int(p) for p in parts[2:6]], parts[6:] == ["blended"]))
            elif parts[0] == "palette":
                palette = [hal_pixel_models.argb(int(p, 16)) for p in parts[1:]]
    backdrop = checker_backdrop(screen.size, cell, first, second)
    shown = screen.load()
    ok = True
    if palette is None:
        plane = Image.new("RGBA", screen.size, (0, 0, 0, 0))
        for picture, rect, _ in draws:
            layer = Image.new("RGBA", screen.size, (0, 0, 0, 0))
            for x, y in tiles(rect, picture.size):
                layer.paste(picture, (x, y))
            cut = Image.new("RGBA", screen.size, (0, 0, 0, 0))
            cut.paste(layer.crop(tuple(rect)), tuple(rect[:2]))
            plane = Image.alpha_composite(plane, cut)
        expected = Image.alpha_composite(backdrop, plane).convert("RGB").load()
        wrong = 0
        for y in range(screen.size[1]):
            for x in range(screen.size[0]):
                if any(abs(a - b) > 1 for a, b in zip(shown[x, y], expected[x, y])):
                    if wrong == 0:
                        print("(%d, %d) is %s, not %s" % (x, y, shown[x, y], expected[x, y]))
                    wrong += 1
        print("%d pixels differ by more than 1 a channel" % wrong)
        return wrong == 0
    inside = [[False] * screen.size[0] for _ in range(screen.size[1])]
    checked = 0
    wrong = 0
    for picture, rect, blended in draws:
        pixels = picture.load()
        for y in range(rect[1], rect[3]):
            for x in range(rect[0], rect[2]):
                inside[y][x] = True
        for tx, ty in tiles(rect, picture.size):
            for y in range(ty, min(ty + picture.size[1], rect[3])):
                for x in range(tx, min(tx + picture.size[0], rect[2])):
                    r, g, b, a = pixels[x - tx, y - ty]
                    if a != 255:
                        continue
                    entry = palette[hal_pixel_models.nearest(palette, (a, r, g, b))]
                    if blended:
                        # Over the plane: the palette's blend of an opaque entry is its nearest.
                        entry = palette[hal_pixel_models.nearest(palette, entry)]
                    if entry[0] != 255:
                        continue
                    checked += 1
                    if shown[x, y] != entry[1:]:
                        if wrong == 0:
                            print("(%d, %d) is %s, not the nearest entry %s" % (x, y, shown[x, y], entry[1:]))
                        wrong += 1
    behind = backdrop.convert("RGB").load()
    stray = 0
    for y in range(screen.size[1]):
        for x in range(screen.size[0]):
            if not inside[y][x] and shown[x, y] != behind[x, y]:
                if stray == 0:
                    print("(%d, %d) is %s outside the pictures, not the backdrop" % (x, y, shown[x, y]))
                stray += 1
    print("%d opaque pixels checked, %d differ; %d outside the pictures differ" % (checked, wrong, stray))
    return checked > 0 and wrong == 0 and stray == 0


def text(screen_path, manifest_path):
    screen = Image.open(screen_path).convert("RGB")
    data = screen.load()
    ok = True
    boxes = 0
    with open(manifest_path) as f:
        for line in f:
            parts = line.split()
            if not parts or parts[0] != "text":
                continue
            name = parts[1]
            sx0, sy0, sx1, sy1, bx0, by0, bx1, by1, tolerance = [int(v) for v in parts[2:11]]
            paper = data[sx0, sy0]
            inside = outside = 0
            first = None
            for y in range(sy0, sy1):
                for x in range(sx0, sx1):
                    if data[x, y] == paper:
                        continue
                    if bx0 <= x < bx1 and by0 - tolerance <= y < by1 + tolerance:
                        inside += 1
                    else:
                        outside += 1
                        if first is None:
                            first = (x, y, data[x, y])
            boxes += 1
            if outside:
                print("%s: %d text pixels outside the box, the first at (%d, %d): %s" % ((name, outside) + first))
                ok = False
            if inside == 0:
                print("%s: no text in the box" % name)
                ok = False
    print("%d boxes checked" % boxes)
    return ok and boxes > 0


def sheet(screen_path, cell_width, cell_height, columns, count, inked):
    screen = Image.open(screen_path).convert("RGB")
    data = screen.load()
    width, height = screen.size
    background = data[0, 0]
    cells = {}
    ok = True
    for y in range(height):
        for x in range(width):
            if data[x, y] == background:
                continue
            column, row = x // cell_width, y // cell_height
            index = row * columns + column
            if column >= columns or index >= count:
                print("ink at (%d, %d) past the cells used" % (x, y))
                return False
            if x % cell_width == cell_width - 1 or y % cell_height == cell_height - 1:
                print("ink at (%d, %d) between cells: cell %d spills" % (x, y, index))
                return False
            cells[index] = True
    print("%d cells of %d hold ink, %d expected" % (len(cells), count, inked))
    return ok and len(cells) == inked


def ink_runs(data, box, paper, ink):
    """The runs of columns of the box that hold ink: a pixel at least half-way from the paper to
    the ink colour (the green channel, where the two differ most)."""
    x0, y0, x1, y1 = box
    half = (paper[1] + ink[1]) / 2.0
    rising = ink[1] > paper[1]
    runs = []
    for x in range(x0, x1):
        inked = any((data[x, y][1] >= half) if rising else (data[x, y][1] <= half) for y in range(y0, y1))
        if inked and runs and runs[-1][1] == x:
            runs[-1][1] = x + 1
        elif inked:
            runs.append([x, x + 1])
    return runs


def apart(screen_path, pair_box, single_box):
    """"rn" in pair_box reads as two letters (a column without ink between them) and differs in
    width from the "m" in single_box, which is one letter."""
    screen = Image.open(screen_path).convert("RGB")
    data = screen.load()
    paper = data[pair_box[0], pair_box[1]]
    ink = (255, 255, 255)
    pair = ink_runs(data, pair_box, paper, ink)
    single = ink_runs(data, single_box, paper, ink)
    ok = True
    if len(pair) != 2:
        print("rn: %d runs of inked columns %s, not two" % (len(pair), pair))
        ok = False
    if len(single) != 1:
        print("m: %d runs of inked columns %s, not one" % (len(single), single))
        ok = False
    if ok and pair[1][1] - pair[0][0] == single[0][1] - single[0][0]:
        print("rn and m are both %d columns wide" % (single[0][1] - single[0][0]))
        ok = False
    return ok


def main(argv):
    if argv[1] == "scene":
        ok = scene(argv[2], argv[3])
    elif argv[1] == "images":
        ok = images(argv[2], argv[3])
    elif argv[1] == "changed":
        values = [int(v) for v in argv[4:]]
        ok = changed(argv[2], argv[3], [values[i:i + 4] for i in range(0, len(values), 4)])
    elif argv[1] == "text":
        ok = text(argv[2], argv[3])
    elif argv[1] == "apart":
        values = [int(v) for v in argv[3:11]]
        ok = apart(argv[2], values[0:4], values[4:8])
    elif argv[1] == "sheet":
        ok = sheet(argv[2], *[int(v) for v in argv[3:8]])
    else:
        print(__doc__)
        return 2
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
