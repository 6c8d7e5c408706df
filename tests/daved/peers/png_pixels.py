#!/usr/bin/python3
"""Reads a PNG with PIL and checks it against the pattern the PNG utility's test saves: an 8-bit
RGB image of the given size whose pixel x, y is (x * 7 % 256, y * 13 % 256, (x + y) % 256).
Arguments: the PNG, width, height. Exits 0 when every pixel matches."""
import sys

from PIL import Image

image = Image.open(sys.argv[1])
width, height = int(sys.argv[2]), int(sys.argv[3])
if image.mode != "RGB" or image.size != (width, height):
    print("mode", image.mode, "size", image.size)
    sys.exit(1)
pixels = image.load()
for y in range(height):
    for x in range(width):
        want = (x * 7 % 256, y * 13 % 256, (x + y) % 256)
        if pixels[x, y] != want:
            print("pixel", x, y, pixels[x, y], "wanted", want)
            sys.exit(1)
sys.exit(0)
