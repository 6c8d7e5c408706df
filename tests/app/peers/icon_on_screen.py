#!/usr/bin/python3
"""Whether images of the demo resource table are shown on a saved screen.

    icon_on_screen.py <screen.png> <font.ttf> <image name>...

The images are drawn as tools/make-demo-images.py draws them for the receiver's table (with the
table's font). On the screen each tile of an image's ground colour (a connected patch of at least
the image's size, as the on-screen display may scale it up) is cut out, brought back to the
image's size and compared with every image of the table of that size: the tile shows the image
it differs least from. Prints "<name> at x,y (WxH)" for each named image some tile shows and exits
0 when all are shown; else names the first that is not and what the tiles show, and exits 1.
Python's PIL only."""
import importlib.util
import io
import os
import sys

from PIL import Image

GROUND_TOLERANCE = 24


def demo_images():
    path = os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..", "..", "tools", "make-demo-images.py")
    spec = importlib.util.spec_from_file_location("make_demo_images", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def ground_of(image):
    """The image's ground colour: the opaque pixel at the middle of its left edge, one in."""
    return image.getpixel((2, image.size[1] // 2))[:3]


def patches(screen, colour, least):
    """The bounding boxes of the connected patches of the colour at least `least` pixels wide and high."""
    width, height = screen.size
    pixels = screen.load()
    near = set()
    for y in range(height):
        for x in range(width):
            p = pixels[x, y]
            if abs(p[0] - colour[0]) <= GROUND_TOLERANCE and abs(p[1] - colour[1]) <= GROUND_TOLERANCE and abs(p[2] - colour[2]) <= GROUND_TOLERANCE:
                near.add((x, y))
    boxes = []
    while near:
        start = near.pop()
        stack = [start]
        left, top, right, bottom = start[0], start[1], start[0], start[1]
        while stack:
            x, y = stack.pop()
            left, top, right, bottom = min(left, x), min(top, y), max(right, x), max(bottom, y)
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in near:
                    near.remove(n)
                    stack.append(n)
        if right - left + 1 >= least[0] and bottom - top + 1 >= least[1]:
            boxes.append((left, top, right + 1, bottom + 1))
    return boxes


def difference(tile, image):
    """The mean difference over the image's opaque pixels, each the largest of its channels'."""
    total, count = 0, 0
    a, b = tile.load(), image.load()
    for y in range(image.size[1]):
        for x in range(image.size[0]):
            q = b[x, y]
            if q[3] != 255:
                continue
            p = a[x, y]
            total += max(abs(p[0] - q[0]), abs(p[1] - q[1]), abs(p[2] - q[2]))
            count += 1
    return total / count if count else 1e9


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    screen = Image.open(argv[1]).convert("RGB")
    module = demo_images()
    table = {}
    for index in range(module.COUNT):
        name, width, height, data = module.draw(index, argv[2])
        table[name] = Image.open(io.BytesIO(data)).convert("RGBA")
    for wanted in argv[3:]:
        if wanted not in table:
            print("%s: not an image of the table" % wanted)
            return 1
        image = table[wanted]
        same_size = {name: other for name, other in table.items() if other.size == image.size}
        shown = []
        found = None
        for box in patches(screen, ground_of(image), image.size):
            tile = screen.crop(box).resize(image.size, Image.BOX).convert("RGB")
            best = min(same_size, key=lambda name: difference(tile, same_size[name]))
            shown.append(best)
            if best == wanted:
                found = box
                break
        if found is None:
            print("%s: not on the screen (the tiles of its ground show: %s)" % (wanted, ", ".join(shown) or "none"))
            return 1
        print("%s at %d,%d (%dx%d)" % (wanted, found[0], found[1], found[2] - found[0], found[3] - found[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
