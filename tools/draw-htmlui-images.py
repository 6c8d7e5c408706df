#!/usr/bin/env python3
"""Draws the browser theme's images (daved/htmlui/): the four cursor images of the default theme
and the speed dial's predefined thumbnails (246 x 128, one per default site of
default/speeddial.ini). Run again after changing that list; the images are kept in the tree."""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "daved", "htmlui")


def arrow(selected):
    image = Image.new("RGBA", (24, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    outline = [(1, 1), (1, 25), (7, 19), (12, 30), (16, 28), (11, 18), (19, 18)]
    draw.polygon(outline, fill=(255, 200, 0, 255) if selected else (255, 255, 255, 255), outline=(0, 0, 0, 255))
    return image


def hand(selected):
    image = Image.new("RGBA", (24, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    fill = (255, 200, 0, 255) if selected else (255, 255, 255, 255)
    draw.rounded_rectangle((8, 1, 13, 18), 2, fill=fill, outline=(0, 0, 0, 255))   # the finger
    draw.rounded_rectangle((3, 12, 21, 30), 4, fill=fill, outline=(0, 0, 0, 255))  # the hand
    draw.rectangle((9, 12, 12, 14), fill=fill)
    return image


def thumbnail(name, index):
    colours = [(33, 94, 160), (46, 125, 50), (183, 28, 28), (106, 27, 154), (0, 121, 107),
               (230, 81, 0), (55, 71, 79), (173, 20, 87), (40, 53, 147)]
    image = Image.new("RGB", (246, 128), colours[index % len(colours)])
    draw = ImageDraw.Draw(image)
    try:
        font = ImageFont.truetype("DejaVuSans-Bold.ttf", 20)
    except OSError:
        font = ImageFont.load_default()
    draw.rectangle((8, 8, 237, 119), outline=(255, 255, 255))
    box = draw.textbbox((0, 0), name, font=font)
    draw.text(((246 - (box[2] - box[0])) // 2, (128 - (box[3] - box[1])) // 2 - box[1]), name, fill=(255, 255, 255), font=font)
    return image


def main():
    default = os.path.join(HERE, "default")
    arrow(False).save(os.path.join(default, "cursor_pointer.png"))
    arrow(True).save(os.path.join(default, "cursor_pointer_selected.png"))
    hand(False).save(os.path.join(default, "cursor_hand.png"))
    hand(True).save(os.path.join(default, "cursor_hand_selected.png"))
    with open(os.path.join(default, "speeddial.ini")) as sites:
        entries = [line.split() for line in sites if line.strip() and not line.startswith("#")]
    for index, (url, file) in enumerate(entries):
        name = url.split("//", 1)[1].strip("/")
        if name.startswith("www."):
            name = name[4:]
        thumbnail(name, index).save(os.path.join(HERE, "thumbnails", file))
    return 0


if __name__ == "__main__":
    sys.exit(main())
