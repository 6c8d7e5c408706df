#!/usr/bin/python3
"""Reads with PIL where a saved screen shows the decoders' test pattern (tools/make-av-test-streams.sh:
one flat colour a second, the frame number in a black box at the picture's top left) and checks it
against the rectangle the video window should take:

    video_colours.py SCREEN.png COLOURS.txt x,y,width,height NUMBER

- inside the rectangle (a margin of 1/50 of the screen off each edge) at least 97 % of the pixels
  are one of the pattern's colours (COLOURS.txt: "second r g b" lines), the frame number's
  corner (the rectangle's top left fifth by fifth) left out;
- outside it, a band of 4 pixels two pixels off each edge that lies on the screen is black;
- NUMBER 1: the frame number's box shows in that corner (some black pixels); 0: it does not (the
  picture's top left is cut off); -1: not looked at.
Prints the rectangle it finds (the extent of the pattern's colours) and each failure; exits 0
when all hold."""
import sys

from PIL import Image


def near(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def read_colours(path):
    """The colours of a colours.txt: lines "<name> <r> <g> <b>"."""
    colours = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 4:
                colours.append(tuple(int(v) for v in parts[1:]))
    return colours


def main(argv):
    if len(argv) != 5:
        print(__doc__)
        return 2
    image = Image.open(argv[1]).convert("RGB")
    width, height = image.size
    pixels = image.load()
    colours = read_colours(argv[2])
    x, y, w, h = (int(v) for v in argv[3].split(","))
    number = int(argv[4])
    black = (0, 0, 0)

    def is_pattern(p):
        return any(near(p, c, 40) for c in colours)

    # The extent of the pattern's colours, for the report.
    xs = [px for px in range(0, width, 2) if any(is_pattern(pixels[px, py]) for py in range(0, height, 16))]
    ys = [py for py in range(0, height, 2) if any(is_pattern(pixels[px, py]) for px in range(0, width, 16))]
    if xs and ys:
        print("pattern at %d,%d to %d,%d" % (min(xs), min(ys), max(xs) + 1, max(ys) + 1))
    else:
        print("no pattern on the screen")
    failures = 0
    mx, my = max(2, width // 50), max(2, height // 50)
    inside = total = 0
    for py in range(y + my, y + h - my, 3):
        for px in range(x + mx, x + w - mx, 3):
            if px < x + w // 5 and py < y + h // 5:
                continue
            total += 1
            inside += is_pattern(pixels[px, py])
    if total == 0 or inside < 0.97 * total:
        print("inside %d,%d,%d,%d: %d of %d pixels are the pattern's" % (x, y, w, h, inside, total))
        failures += 1
    bands = [
        (x - 6, y, x - 2, y + h),  # left
        (x + w + 2, y, x + w + 6, y + h),  # right
        (x, y - 6, x + w, y - 2),  # above
        (x, y + h + 2, x + w, y + h + 6),  # below
    ]
    for x0, y0, x1, y1 in bands:
        if x0 < 0 or y0 < 0 or x1 > width or y1 > height:
            continue
        bad = sum(1 for py in range(y0, y1) for px in range(x0, x1, 2) if not near(pixels[px, py], black, 16))
        if bad > 0:
            print("outside, %d,%d to %d,%d: %d pixels are not black" % (x0, y0, x1, y1, bad))
            failures += 1
    if number >= 0:
        dark = sum(1 for py in range(y + 2, y + h // 5) for px in range(x + 2, x + w // 5) if near(pixels[px, py], black, 24))
        if (dark >= 10) != (number == 1):
            print("the frame number's corner has %d black pixels: the number %s" % (dark, "should show" if number else "should be cut off"))
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
