#!/usr/bin/python3
"""Makes the pictures of the SVG screen tests with PIL in the given folder:
badge.png  24 x 16, left half blue (0000ff), right half yellow (ffff00), opaque."""
import os
import sys

from PIL import Image

folder = sys.argv[1]
badge = Image.new("RGBA", (24, 16), (0, 0, 255, 255))
badge.paste((255, 255, 0, 255), (12, 0, 24, 16))
badge.save(os.path.join(folder, "badge.png"))
