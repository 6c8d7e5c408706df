#!/usr/bin/python3
"""Reads a saved screen with PIL and checks that the film of tools/make-av-test-streams.sh (one flat
colour a second) fills a rectangle of it:

    film_fills.py SCREEN.png COLOURS.txt x0,y0,x1,y1

At least 95 % of the rectangle's pixels (right and bottom exclusive) lie within 24 of one colour of
COLOURS.txt ("second r g b" lines), the same colour for all of them. Prints the colour found and
its share; exits 0 when the film fills the rectangle."""
import sys

from PIL import Image

from video_colours import read_colours


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    image = Image.open(argv[1]).convert("RGB")
    colours = read_colours(argv[2])
    box = tuple(int(v) for v in argv[3].split(","))
    if box[0] < 0 or box[1] < 0 or box[2] > image.size[0] or box[3] > image.size[1] or box[0] >= box[2] or box[1] >= box[3]:
        print("the rectangle %s is not on the %dx%d screen" % (argv[3], image.size[0], image.size[1]))
        return 1
    pixels = list(image.crop(box).getdata())
    best, share = None, 0.0
    for colour in colours:
        near = sum(1 for p in pixels if all(abs(a - b) <= 24 for a, b in zip(p, colour)))
        if near / len(pixels) > share:
            best, share = colour, near / len(pixels)
    print("colour %s over %.1f %% of %s" % (best, share * 100, argv[3]))
    return 0 if share >= 0.95 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
