#!/usr/bin/python3
"""Checks a saved screen for the test picture of four coloured quarters (red, green; blue, white)
that IMGSHOW fits into the 300 x 300 area at the top left: 300 x 225 pixels, in screen
coordinates of a 1280 x 720 picture plane scaled to the saved screen's size.

    picture_check.py shown <png>   exit 0 when each quarter shows its colour
    picture_check.py gone <png>    exit 0 when none of them does
"""
import sys

from PIL import Image

mode, path = sys.argv[1], sys.argv[2]
image = Image.open(path).convert("RGB")
sx, sy = image.width / 1280.0, image.height / 720.0
quarters = [((75, 56), (220, 30, 30)), ((225, 56), (30, 200, 40)), ((75, 168), (30, 40, 220)), ((225, 168), (240, 240, 240))]


def near(a, b):
    return all(abs(x - y) <= 40 for x, y in zip(a, b))


matches = [near(image.getpixel((int(x * sx), int(y * sy))), colour) for (x, y), colour in quarters]
for ((x, y), colour), match in zip(quarters, matches):
    print("%s at %d,%d: %s (want %s)" % ("match" if match else "no match", x, y, image.getpixel((int(x * sx), int(y * sy))), colour))
sys.exit(0 if (all(matches) if mode == "shown" else not any(matches)) else 1)
