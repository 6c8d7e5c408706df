#!/usr/bin/python3
"""Makes the JPEG pictures of the image decoding tests with PIL, and djpeg's decodings of them.

    make_jpegs.py <folder>

Pictures (a colour gradient with shapes, so that scaling and turning show): photo.jpg
(640x480), large.jpg (4000x3000), progressive.jpg, grey.jpg, cmyk.jpg, exif_rotated.jpg (EXIF
orientation 6, which the decoder does not apply), truncated.jpg (the first 60 % of photo.jpg), odd.jpg (801x601, whose 1/8 is rounded up).
For each picture and each scale 1/1, 1/2, 1/4, 1/8: <name>.<n>.ppm, djpeg's decoding with the
decoder's settings (fast integer DCT, no fancy upsampling); for cmyk.jpg PIL's RGB reading of it
instead (cmyk.<n>.ppm, scaled by djpeg's size rule through PIL); large.fit.ppm, djpeg's 1/8 of
large.jpg fitted by PIL to a 1280x720 area (960x720).
"""
import os
import subprocess
import sys

from PIL import Image, ImageDraw

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)


def picture(width, height):
    image = Image.new("RGB", (width, height))
    pixels = image.load()
    for y in range(0, height):
        for x in range(0, width):
            pixels[x, y] = (x * 255 // width, y * 255 // height, 128)
    draw = ImageDraw.Draw(image)
    draw.rectangle([width // 10, height // 10, width // 3, height // 3], fill=(250, 250, 20))
    draw.ellipse([width // 2, height // 2, width * 9 // 10, height * 9 // 10], fill=(20, 20, 200))
    return image


photo = picture(640, 480)
photo.save(folder + "/photo.jpg", quality=90)
# The large picture is made at a tenth and scaled up: PIL draws 12 million pixels slowly.
picture(400, 300).resize((4000, 3000), Image.BILINEAR).save(folder + "/large.jpg", quality=85)
photo.save(folder + "/progressive.jpg", quality=90, progressive=True)
picture(801, 601).save(folder + "/odd.jpg", quality=85)
photo.convert("L").save(folder + "/grey.jpg", quality=90)
photo.convert("CMYK").save(folder + "/cmyk.jpg", quality=95)
exif = Image.Exif()
exif[0x0112] = 6
photo.save(folder + "/exif_rotated.jpg", quality=90, exif=exif.tobytes())
with open(folder + "/photo.jpg", "rb") as f:
    data = f.read()
with open(folder + "/truncated.jpg", "wb") as f:
    f.write(data[: len(data) * 6 // 10])

for name in ("photo", "large", "progressive", "grey", "exif_rotated", "truncated"):
    for n in (1, 2, 4, 8):
        out = "%s/%s.%d.ppm" % (folder, name, n)
        # Exit status 2 is a warning (the truncated picture's premature end); the picture is written.
        done = subprocess.run(["djpeg", "-scale", "1/%d" % n, "-dct", "fast", "-nosmooth", "-rgb", "-outfile", out, "%s/%s.jpg" % (folder, name)],
                              stderr=subprocess.DEVNULL)
        if done.returncode not in (0, 2) or not os.path.exists(out):
            sys.exit("djpeg failed on %s" % name)
# The large picture at 1/8 fitted to a 1280x720 area: 960x720.
Image.open(folder + "/large.8.ppm").resize((960, 720), Image.BILINEAR).save(folder + "/large.fit.ppm")
cmyk = Image.open(folder + "/cmyk.jpg").convert("RGB")
for n in (1, 2, 4, 8):
    size = ((cmyk.width + n - 1) // n, (cmyk.height + n - 1) // n)
    cmyk.resize(size, Image.BILINEAR).save("%s/cmyk.%d.ppm" % (folder, n))
