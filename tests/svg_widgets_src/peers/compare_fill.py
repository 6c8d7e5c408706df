#!/usr/bin/python3
"""Compares a saved screen pixel for pixel with PIL's fill of the expected rectangles.
Arguments: the PNG, the frame x0,y0,x1,y1 (right and bottom exclusive), then rectangles
x0,y0,x1,y1=rrggbb that together cover the frame. Inside the frame every pixel must equal PIL's
fill exactly; on the one-pixel ring around it no pixel may have any of the rectangles' colours
(nothing was drawn outside). Exits 0 when both hold, printing the first differences."""
import sys

from PIL import Image, ImageChops, ImageDraw

screen = Image.open(sys.argv[1]).convert("RGB")
frame = [int(v) for v in sys.argv[2].split(",")]
expected = Image.new("RGB", screen.size, (1, 2, 3))
draw = ImageDraw.Draw(expected)
colours = set()
for spec in sys.argv[3:]:
    where, colour = spec.split("=")
    x0, y0, x1, y1 = [int(v) for v in where.split(",")]
    rgb = tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
    colours.add(rgb)
    draw.rectangle((x0, y0, x1 - 1, y1 - 1), fill=rgb)
box = tuple(frame)
difference = ImageChops.difference(screen.crop(box), expected.crop(box))
bad = 0
if difference.getbbox() is not None:
    x0, y0, x1, y1 = difference.getbbox()
    print("differs inside %s, first in %s: screen %s, expected %s" % (
        frame, (x0 + frame[0], y0 + frame[1], x1 + frame[0], y1 + frame[1]),
        screen.getpixel((x0 + frame[0], y0 + frame[1])), expected.getpixel((x0 + frame[0], y0 + frame[1]))))
    bad += 1
ring = [(x, frame[1] - 1) for x in range(frame[0] - 1, frame[2] + 1)] + [(x, frame[3]) for x in range(frame[0] - 1, frame[2] + 1)]
ring += [(frame[0] - 1, y) for y in range(frame[1], frame[3])] + [(frame[2], y) for y in range(frame[1], frame[3])]
spilled = [p for p in ring if screen.getpixel(p) in colours]
if spilled:
    print("drawn outside the frame at %s" % (spilled[:5],))
    bad += 1
sys.exit(1 if bad else 0)
