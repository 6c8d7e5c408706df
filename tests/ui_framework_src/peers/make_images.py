#!/usr/bin/python3
"""Writes the UI tests' images into a folder: a 40 x 30 red PNG, a 3-frame animated PNG
(blue, green, yellow), a 40 x 30 green JPEG and a 64 x 48 PNG of four quarters
(red, green, blue, white) marked as authored for 1280 x 720 (3543 dots per metre)."""
import sys

from PIL import Image

folder = sys.argv[1]
Image.new("RGBA", (40, 30), (255, 0, 0, 255)).save(folder + "/red.png")
frames = [Image.new("RGBA", (20, 20), c) for c in ((0, 0, 255, 255), (0, 255, 0, 255), (255, 255, 0, 255))]
frames[0].save(folder + "/anim.png", save_all=True, append_images=frames[1:], duration=20, loop=0)
Image.new("RGB", (40, 30), (0, 200, 0)).save(folder + "/green.jpg", quality=95)
quarters = Image.new("RGBA", (64, 48), (255, 255, 255, 255))
quarters.paste((255, 0, 0, 255), (0, 0, 32, 24))
quarters.paste((0, 255, 0, 255), (32, 0, 64, 24))
quarters.paste((0, 0, 255, 255), (0, 24, 32, 48))
quarters.save(folder + "/hd.png", dpi=(90, 90))
