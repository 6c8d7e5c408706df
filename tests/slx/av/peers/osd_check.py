#!/usr/bin/python3
"""Checks of the OSD arbitration and emulation tests, reading the screens with PIL.

pixel PNG X Y RRGGBB            the screen's pixel at (X, Y) has that colour
rect PNG L T R B RRGGBB          every pixel of the rectangle (right and bottom exclusive) has that
                                colour, and the pixels just outside it on the screen do not
grid PNG                        the test pattern of a 720 x 576 plane shown 1:1 at the top left over
                                an opaque white plane: 5 x 13 cells, each a 126 x 25 image whose
                                colours are all transparent, so each shows as the black behind
inside PNG L T R B RRGGBB        every pixel of the rectangle (right and bottom exclusive) has that
                                colour, whatever is around it
same-outside A B L T R B        screens A and B (of one size) are equal everywhere outside the
                                rectangle (right and bottom exclusive)
quarter PNG RRGGBB               the bottom-right quarter of the screen, whatever its size, has that
                                colour, and the pixels just outside it do not
scaled-pixel PNG X Y W H RRGGBB the pixel (X, Y) of a W x H display shown full screen, scaled to the
                                screen's size, has that colour
first-bar PNG RRGGBB             the pixel in the middle of the screen's first eighth across and a
                                quarter down (the test card's first bar where video shows) has that
                                colour
emulated BITS RAW PALETTE OUT W H
                                RAW: W x H palette indexes; PALETTE: 256 entries A, R, G, B; OUT: the
                                W x H pixels the emulator wrote (little-endian words of BITS 32 or
                                16). PIL converts the 8-bit image through the palette ("P" to
                                "RGBA"); each pixel must equal it (for 16 bits, each component's
                                high four bits)
Exits 0 when the check holds, 1 otherwise, printing what differs.
"""
import struct
import sys

from PIL import Image, ImageChops


def pixel(path, x, y, rgb):
    image = Image.open(path).convert("RGB")
    got = image.getpixel((int(x), int(y)))
    want = tuple(int(rgb[i:i + 2], 16) for i in (0, 2, 4))
    if got != want:
        print("pixel %s,%s of %s is %s, not %s" % (x, y, path, got, want))
        return 1
    return 0


def inside(path, left, top, right, bottom, rgb):
    image = Image.open(path).convert("RGB").crop((int(left), int(top), int(right), int(bottom)))
    want = tuple(int(rgb[i:i + 2], 16) for i in (0, 2, 4))
    colours = image.getcolors(image.width * image.height)
    if colours != [(image.width * image.height, want)]:
        print("the rectangle of %s holds %s, not only %s" % (path, sorted(colours, reverse=True)[:4], want))
        return 1
    return 0


def rect(path, left, top, right, bottom, rgb):
    image = Image.open(path).convert("RGB")
    left, top, right, bottom = int(left), int(top), int(right), int(bottom)
    want = tuple(int(rgb[i:i + 2], 16) for i in (0, 2, 4))
    wrong = 0
    for y in range(top, bottom):
        for x in range(left, right):
            if image.getpixel((x, y)) != want:
                wrong += 1
    outside = [(x, y) for x, y in ((left - 2, top + 2), (left + 2, top - 2)) if 0 <= x < image.width and 0 <= y < image.height]
    leaks = [p for p in outside if image.getpixel(p) == want]
    if wrong or leaks:
        print("%d pixels of the rectangle differ; outside it: %s" % (wrong, leaks))
        return 1
    return 0


def grid(path):
    image = Image.open(path).convert("RGB")
    faults = 0
    cells = 0
    for row in range(13):
        for column in range(5):
            x, y = column * 146, row * 45
            inside = image.getpixel((x + 63, y + 12))
            gap = image.getpixel((x + 131, y + 12))
            below = image.getpixel((x + 63, y + 35))
            if inside == (0, 0, 0) and gap == (255, 255, 255) and below == (255, 255, 255):
                cells += 1
            else:
                faults += 1
                print("cell %d,%d: inside %s gap %s below %s" % (column, row, inside, gap, below))
    # Nothing beyond the grid: right of the fifth column and below the thirteenth row.
    for x, y in ((715, 12), (30, 570)):
        if image.getpixel((x, y)) != (255, 255, 255):
            faults += 1
            print("outside the grid at %d,%d: %s" % (x, y, image.getpixel((x, y))))
    if faults:
        print("%d of 65 cells as expected" % cells)
    return 1 if faults else 0


def emulated(bits, raw, palette, out, width, height):
    bits, width, height = int(bits), int(width), int(height)
    indexes = open(raw, "rb").read()
    entries = open(palette, "rb").read()
    rgba = bytearray()
    for i in range(256):
        a, r, g, b = entries[i * 4:i * 4 + 4]
        rgba += bytes((r, g, b, a))
    image = Image.frombytes("P", (width, height), indexes)
    image.putpalette(bytes(rgba), rawmode="RGBA")
    converted = image.convert("RGBA")
    size = 4 if bits == 32 else 2
    data = open(out, "rb").read()
    faults = 0
    for y in range(height):
        for x in range(width):
            (word,) = struct.unpack_from("<I" if size == 4 else "<H", data, (y * width + x) * size)
            r, g, b, a = converted.getpixel((x, y))
            if bits == 32:
                want = a << 24 | r << 16 | g << 8 | b
            else:
                want = (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4)
            if word != want:
                faults += 1
                if faults < 10:
                    print("pixel %d,%d: %x, PIL gives %x" % (x, y, word, want))
    if faults:
        print("%d pixels differ" % faults)
    return 1 if faults else 0


def same_outside(first, second, left, top, right, bottom):
    a = Image.open(first).convert("RGB")
    b = Image.open(second).convert("RGB")
    if a.size != b.size:
        print("%s is %s, %s is %s" % (first, a.size, second, b.size))
        return 1
    left, top, right, bottom = int(left), int(top), int(right), int(bottom)
    difference = ImageChops.difference(a, b)
    difference.paste((0, 0, 0), (left, top, right, bottom))
    box = difference.getbbox()
    if box is not None:
        print("pixels outside the rectangle differ within %s: %s in %s, %s in %s" %
              (box, a.getpixel(box[:2]), first, b.getpixel(box[:2]), second))
        return 1
    return 0


def screen_size(path):
    return Image.open(path).size


def quarter(path, rgb):
    width, height = screen_size(path)
    return rect(path, width // 2, height // 2, width, height, rgb)


def scaled_pixel(path, x, y, width, height, rgb):
    screen_width, screen_height = screen_size(path)
    return pixel(path, int(x) * screen_width // int(width), int(y) * screen_height // int(height), rgb)


def first_bar(path, rgb):
    width, height = screen_size(path)
    return pixel(path, width // 16, height // 4, rgb)


def main(argv):
    command = argv[1]
    if command == "quarter":
        return quarter(*argv[2:4])
    if command == "first-bar":
        return first_bar(*argv[2:4])
    if command == "scaled-pixel":
        return scaled_pixel(*argv[2:8])
    if command == "pixel":
        return pixel(*argv[2:6])
    if command == "rect":
        return rect(*argv[2:8])
    if command == "inside":
        return inside(*argv[2:8])
    if command == "same-outside":
        return same_outside(*argv[2:8])
    if command == "grid":
        return grid(argv[2])
    if command == "emulated":
        return emulated(*argv[2:9])
    print("unknown command " + command)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
