#!/usr/bin/python3
"""Where the pointer's tip lies on a saved screen: python3 pointer_at.py PNG x0,y0,x1,y1 X,Y finds
the dark pixels (the cursor's black outline, every channel below 96) in the rectangle (right and
bottom exclusive), which must show nothing else dark, and exits 0 when the leftmost and the topmost
of them lie within 2 pixels of X and Y. Prints what it found."""
import sys

from PIL import Image, ImageChops


def main():
    image = Image.open(sys.argv[1]).convert("RGB")
    box = tuple(int(v) for v in sys.argv[2].split(","))
    want = tuple(int(v) for v in sys.argv[3].split(","))
    # A pixel is dark when all three channels are: the channels' masks multiplied.
    mask = None
    for band in image.crop(box).split():
        band_dark = band.point([255 if v < 96 else 0 for v in range(256)])
        mask = band_dark if mask is None else ImageChops.multiply(mask, band_dark)
    found = mask.getbbox()
    if found is None:
        print("no pointer in %s" % (box,))
        return 1
    at = (box[0] + found[0], box[1] + found[1])
    print("pointer tip at %d,%d (wanted %d,%d)" % (at + want))
    return 0 if abs(at[0] - want[0]) <= 2 and abs(at[1] - want[1]) <= 2 else 1


if __name__ == "__main__":
    sys.exit(main())
