#!/usr/bin/python3
"""Reads where a saved screen shows the decoder's test card (eight 75% bars, the last one black)
with PIL and prints the video window's rectangle as "x y width height": from the first bar's
left edge and top and bottom rows to the seventh bar's right edge, the window being eight bars
wide. Arguments: the PNG, then optionally the rectangle expected, "x,y,width,height", each within
2 pixels; exits 1 when no test card shows or it lies elsewhere."""
import sys

from PIL import Image

FIRST = (0xBF, 0xBF, 0xBF)
SEVENTH = (0x00, 0x00, 0xBF)


def near(a, b):
    return all(abs(x - y) <= 2 for x, y in zip(a, b))


def main(argv):
    image = Image.open(argv[1]).convert("RGB")
    width, height = image.size
    pixels = image.load()
    first_x = [x for x in range(width) if any(near(pixels[x, y], FIRST) for y in range(0, height, 8))]
    seventh_x = [x for x in range(width) if any(near(pixels[x, y], SEVENTH) for y in range(0, height, 8))]
    if not first_x or not seventh_x:
        print("no test card on the screen")
        return 1
    left, right = min(first_x), max(seventh_x) + 1
    column = left + 2
    rows = [y for y in range(height) if near(pixels[column, y], FIRST)]
    top, bottom = min(rows), max(rows) + 1
    window = (left, top, round((right - left) * 8 / 7), bottom - top)
    print("%d %d %d %d" % window)
    if len(argv) > 2:
        expected = tuple(int(v) for v in argv[2].split(","))
        if any(abs(a - b) > 2 for a, b in zip(window, expected)):
            print("expected %d %d %d %d" % expected)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
