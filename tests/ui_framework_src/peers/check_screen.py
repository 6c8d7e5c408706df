#!/usr/bin/python3
"""Reads a saved screen with PIL and checks the colour at points: arguments are the PNG, then
groups of x,y=rrggbb (the expected colour, each channel within 24). Exits 0 when all match,
printing every mismatch."""
import sys

from PIL import Image

image = Image.open(sys.argv[1]).convert("RGB")
bad = 0
for spec in sys.argv[2:]:
    point, colour = spec.split("=")
    x, y = (int(v) for v in point.split(","))
    want = tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
    got = image.getpixel((x, y))
    if any(abs(a - b) > 24 for a, b in zip(got, want)):
        print("at %d,%d: %s, expected %s" % (x, y, got, want))
        bad += 1
sys.exit(1 if bad else 0)
