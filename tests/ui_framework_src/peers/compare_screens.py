#!/usr/bin/python3
"""Compares a rectangle of two saved screens with PIL: arguments are the two PNGs, the rectangle
x0,y0,x1,y1 (right and bottom exclusive) and "same" or "differ". Exits 0 when that holds."""
import sys

from PIL import Image, ImageChops

a = Image.open(sys.argv[1]).convert("RGB")
b = Image.open(sys.argv[2]).convert("RGB")
box = tuple(int(v) for v in sys.argv[3].split(","))
changed = ImageChops.difference(a.crop(box), b.crop(box)).getbbox() is not None
want = sys.argv[4] == "differ"
if changed != want:
    print("the rectangle %s is %s" % (sys.argv[3], "changed" if changed else "unchanged"))
    sys.exit(1)
sys.exit(0)
