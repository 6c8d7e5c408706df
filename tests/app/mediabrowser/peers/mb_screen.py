#!/usr/bin/python3
"""Checks a screen of the media browser (1920 x 1080, the 1280 x 720 layout scaled by 1.5) with PIL.

    mb_screen.py <png> <what>

what: "empty" (no highlighted row in the file list), "root" (the first row highlighted and the
large USB picture in the picture box), "capacity" (the second row highlighted and the capacity
values written), "folder" (the second row highlighted), "preview" (the red test picture shown in the
picture box), "invalid" (the decode-error picture in the box, no picture and no busy animation). Where no
picture shows, the box has its ground (the panel's colour), not the image plane's black; "invalid"
also reads the help bar (the blue key alone on its first line, three keys on the second). Exits 0 when it holds.
"""
import sys

from PIL import Image

SCALE = 1.5
LIST = (48, 100, 732, 566)
BOX = (780, 100, 1100, 340)
CAPACITY_VALUES = (1020, 452, 1232, 516)
# The entry pictures stand at the box's top left; the busy animation turns in its middle.
BOX_CORNER = (780, 100, 808, 128)
BOX_MIDDLE = (900, 180, 980, 260)
# The help bar's two lines.
HELP_LINE1 = (40, 633, 1240, 660)
HELP_LINE2 = (40, 660, 1240, 687)


def region(image, box):
    x0, y0, x1, y1 = (int(v * SCALE) for v in box)
    return image.crop((x0, y0, x1, y1))


def count(image, test):
    return sum(1 for p in image.getdata() if test(p[:3]))


def orange(p):
    return p[0] > 200 and 140 < p[1] < 200 and p[2] < 90


def red(p):
    return p[0] > 160 and p[1] < 90 and p[2] < 90


def tile(p):
    return abs(p[0] - 90) < 12 and abs(p[1] - 90) < 12 and abs(p[2] - 110) < 12


def blue_key(p):
    return abs(p[0] - 30) < 12 and abs(p[1] - 70) < 12 and abs(p[2] - 200) < 12


def ground(p):
    return abs(p[0] - 20) < 8 and abs(p[1] - 35) < 8 and abs(p[2] - 58) < 8


def grounded(image):
    """The box's middle is the panel's colour nearly whole."""
    middle = region(image, BOX_MIDDLE)
    return count(middle, ground) > middle.size[0] * middle.size[1] * 9 // 10


def light(p):
    return min(p) > 200


def highlighted_row(image):
    """The list row (40 layout pixels each from the first at 108) behind the first band of orange at
    least 15 screen lines high, or None; the thin orange frame of the focused list is no band."""
    rows = region(image, LIST)
    width, height = rows.size
    pixels = rows.load()
    run = 0
    for y in range(height):
        if sum(1 for x in range(0, width, 4) if orange(pixels[x, y][:3])) > width // 8:
            run += 1
            if run == 15:
                middle = (y - 7) / SCALE + LIST[1]
                return int((middle - 108) // 40)
        else:
            run = 0
    return None


def main():
    path, what = sys.argv[1], sys.argv[2]
    image = Image.open(path).convert("RGB")
    box = region(image, BOX)
    row = highlighted_row(image)
    if what == "empty":
        ok = row is None and grounded(image)
    elif what == "root":
        ok = row == 0 and count(region(image, BOX_CORNER), tile) > 300 and grounded(image)
    elif what == "capacity":
        ok = row == 1 and count(region(image, CAPACITY_VALUES), light) > 50
    elif what == "folder":
        ok = row == 1
    elif what == "preview":
        ok = count(box, red) > 5000
    elif what == "invalid":
        ok = count(region(image, BOX_CORNER), tile) > 600 and count(region(image, BOX_MIDDLE), tile) == 0 and count(box, red) == 0 and grounded(image)
        # The legend: the blue key alone on the first line (no key of an earlier entry left
        # there), the three page and parent keys on the second.
        ok = ok and count(region(image, HELP_LINE1), blue_key) > 800 and count(region(image, HELP_LINE1), tile) < 400
        ok = ok and count(region(image, HELP_LINE2), tile) > 4000
    else:
        ok = False
    print("%s: %s (row %s)" % (what, "holds" if ok else "does not hold", row))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
