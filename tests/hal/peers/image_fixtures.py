#!/usr/bin/python3
"""The pictures of the graphics layer's image tests, and what they must decode to.

image_fixtures.py OUTDIR

Writes into OUTDIR:
  NAME.png, NAME.rgba         PNG pictures made by PIL (python3-pil), or by the small PNG writer
                              below (zlib and struct) for what PIL does not write: grey at 2 and
                              4 bits, 16-bit colour, Adam7 interlacing, pHYs in other units,
                              out-of-range tRNS; NAME.rgba is PIL's decode of the picture as
                              RGBA bytes (16-bit grey: the high byte of each sample)
  NAME.fK.rgba                each frame K of an animated PNG as PIL composes it; where a frame is
                              blended over the one before, PIL pastes it through its own alpha
                              instead of compositing it, so such pictures are composed here by
                              APNG's rules from PIL's decode of each frame alone
  NAME.jpg, NAME.sN.ppm       JPEG pictures made by PIL and djpeg's decode of each at scale 1/N
                              (-dct fast -nosmooth -dither none -rgb), N = 1, 2, 4, 8
  NAME.off                    offline pictures (4-byte big-endian width and height, then one
                              palette index a pixel), made with struct
  pictures.txt                one line a picture: KIND NAME WIDTH HEIGHT [FRAMES]
"""
import io
import os
import random
import struct
import subprocess
import sys
import zlib

from PIL import Image, ImageDraw


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def pack_row(samples, depth):
    """Samples (already flattened over the channels) of one row at the bit depth."""
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out = bytearray()
    per_byte = 8 // depth
    for i in range(0, len(samples), per_byte):
        byte = 0
        group = samples[i:i + per_byte]
        for k, s in enumerate(group):
            byte |= s << (8 - depth * (k + 1))
        out.append(byte)
    return bytes(out)


def write_png(path, width, height, depth, colour_type, pixels, plte=None, trns=None, interlace=False, phys=None):
    """pixels[y][x] is a tuple of the samples of one pixel."""
    raw = bytearray()
    if not interlace:
        passes = [(0, 0, 1, 1)]
    else:
        passes = ADAM7
    for x0, y0, dx, dy in passes:
        columns = range(x0, width, dx)
        rows = range(y0, height, dy)
        if not columns or not rows:
            continue
        for y in rows:
            samples = [s for x in columns for s in pixels[y][x]]
            raw += b"\x00" + pack_row(samples, depth)
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 1 if interlace else 0))
    if phys is not None:
        data += chunk(b"pHYs", struct.pack(">IIB", *phys))
    if plte is not None:
        data += chunk(b"PLTE", b"".join(bytes(c) for c in plte))
    if trns is not None:
        data += chunk(b"tRNS", trns)
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def expected_rgba(image, grey_depth=8):
    """What the decoder must give: PIL's RGBA, but the high byte of 16-bit grey samples, and a
    tRNS grey of 1, 2 or 4 bits scaled to the 8-bit levels PIL compares it with (PIL compares the
    unscaled value)."""
    if grey_depth < 8 and "transparency" in image.info:
        top = (1 << grey_depth) - 1
        value = image.info["transparency"]
        image = image.copy()
        if value <= top:
            image.info["transparency"] = value * 255 // top
        else:
            del image.info["transparency"]
    if image.mode in ("I", "I;16", "I;16B"):
        values = list(image.getdata())
        out = bytearray()
        for v in values:
            g = (v >> 8) & 0xFF
            out += bytes((g, g, g, 255))
        return bytes(out)
    return image.convert("RGBA").tobytes()


def picture(size, seed):
    """A test picture: a gradient, shapes and some noise, RGB."""
    rnd = random.Random(seed)
    w, h = size
    im = Image.new("RGB", size)
    px = im.load()
    for y in range(h):
        for x in range(w):
            px[x, y] = ((x * 255) // max(w - 1, 1), (y * 255) // max(h - 1, 1), ((x + y) * 3) & 0xFF)
    d = ImageDraw.Draw(im)
    for _ in range(6):
        x0, y0 = rnd.randrange(w), rnd.randrange(h)
        x1, y1 = x0 + rnd.randrange(1, w // 2 + 2), y0 + rnd.randrange(1, h // 2 + 2)
        d.ellipse([x0, y0, x1, y1], fill=(rnd.randrange(256), rnd.randrange(256), rnd.randrange(256)))
    d.rectangle([w // 5, h // 3, w // 2, h // 2], fill=(250, 250, 250), outline=(0, 0, 0))
    for _ in range(w * h // 20):
        x, y = rnd.randrange(w), rnd.randrange(h)
        px[x, y] = (rnd.randrange(256), rnd.randrange(256), rnd.randrange(256))
    return im


def with_alpha(im, seed):
    rnd = random.Random(seed)
    w, h = im.size
    alpha = Image.new("L", im.size)
    pa = alpha.load()
    for y in range(h):
        for x in range(w):
            pa[x, y] = (x * 255 // max(w - 1, 1)) if y % 7 else rnd.choice((0, 255, 128, 1, 254))
    out = im.convert("RGBA")
    out.putalpha(alpha)
    return out


class Writer:
    def __init__(self, folder):
        self.folder = folder
        self.lines = []

    def path(self, name):
        return os.path.join(self.folder, name)

    def expect(self, name, image, grey_depth=8):
        with open(self.path(name + ".rgba"), "wb") as f:
            f.write(image if isinstance(image, bytes) else expected_rgba(image, grey_depth))

    def png(self, name, image=None, grey_depth=8, **save):
        """Saves with PIL (or takes a file already written), then records PIL's decode."""
        if image is not None:
            image.save(self.path(name + ".png"), **save)
        decoded = Image.open(self.path(name + ".png"))
        decoded.load()
        self.expect(name, decoded, grey_depth)
        self.lines.append("png %s %d %d" % (name, decoded.size[0], decoded.size[1]))

    def apng(self, name, frames, skip=0, compose=False, **save):
        frames[0].save(self.path(name + ".png"), save_all=True, append_images=frames[1:], **save)
        decoded = Image.open(self.path(name + ".png"))
        count = decoded.n_frames - skip
        composed = compose_apng(self.path(name + ".png")) if compose else None
        for k in range(count):
            decoded.seek(k + skip)
            self.expect("%s.f%d" % (name, k), composed[k] if compose else decoded)
        self.lines.append("apng %s %d %d %d" % (name, decoded.size[0], decoded.size[1], count))

    def jpeg(self, name, image, cut=None, **save):
        path = self.path(name + ".jpg")
        image.save(path, **save)
        if cut is not None:
            with open(path, "rb") as f:
                data = f.read()
            with open(path, "wb") as f:
                f.write(data[:int(len(data) * cut)])
        for n in (1, 2, 4, 8):
            with open(self.path("%s.s%d.ppm" % (name, n)), "wb") as out:
                # Status 2: decoded with warnings (a picture cut short).
                done = subprocess.run(["djpeg", "-dct", "fast", "-nosmooth", "-dither", "none", "-rgb", "-scale",
                                       "1/%d" % n, "-pnm", path], stdout=out, stderr=subprocess.DEVNULL)
                if done.returncode not in (0, 2):
                    raise RuntimeError("djpeg failed on " + path)
        self.lines.append("jpeg %s %d %d" % (name, image.size[0], image.size[1]))

    def offline(self, name, width, height, indexes, header=None):
        data = struct.pack(">II", width, height) if header is None else header
        data += bytes(indexes)
        with open(self.path(name + ".off"), "wb") as f:
            f.write(data)
        self.lines.append("offline %s %d %d" % (name, width, height))

    def finish(self):
        with open(self.path("pictures.txt"), "w") as f:
            f.write("\n".join(self.lines) + "\n")


def over(src, dst):
    """APNG's blend of a source pixel over a destination pixel (RGBA, not premultiplied)."""
    sa, da = src[3] / 255.0, dst[3] / 255.0
    a = sa + da * (1 - sa)
    if a == 0:
        return (0, 0, 0, 0)
    colour = [(src[i] * sa + dst[i] * da * (1 - sa)) / a for i in range(3)]
    return tuple(int(round(c)) for c in colour) + (int(round(a * 255)),)


def compose_apng(path):
    """The frames of an animated PNG composed by APNG's rules (offsets, dispose and blend
    operations) from PIL's decode of each frame made into a standalone PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, header, shared, frames = 8, None, b"", []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = body
        elif kind in (b"PLTE", b"tRNS"):
            shared += chunk(kind, body)
        elif kind == b"fcTL":
            frames.append({"control": struct.unpack(">IIIIIHHBB", body), "data": []})
        elif kind == b"IDAT" and frames:
            frames[-1]["data"].append(body)
        elif kind == b"fdAT":
            frames[-1]["data"].append(body[4:])
    width, height = struct.unpack(">II", header[:8])
    canvas = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    out = []
    for index, frame in enumerate(frames):
        _, w, h, x, y, _, _, dispose, blend = frame["control"]
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">II", w, h) + header[8:]) + shared
        png += b"".join(chunk(b"IDAT", d) for d in frame["data"]) + chunk(b"IEND", b"")
        part = Image.open(io.BytesIO(png)).convert("RGBA")
        saved = canvas.crop((x, y, x + w, y + h))
        if blend == 0:
            canvas.paste(part, (x, y))
        else:
            px, cx = part.load(), canvas.load()
            for j in range(h):
                for i in range(w):
                    cx[x + i, y + j] = over(px[i, j], cx[x + i, y + j])
        out.append(canvas.tobytes())
        if dispose == 1 or (dispose == 2 and index == 0):
            canvas.paste((0, 0, 0, 0), (x, y, x + w, y + h))
        elif dispose == 2:
            canvas.paste(saved, (x, y))
    return out


def grey_pixels(width, height, depth):
    top = (1 << depth) - 1
    return [[((x + y * 3) % (top + 1),) for x in range(width)] for y in range(height)]


def main(folder):
    os.makedirs(folder, exist_ok=True)
    w = Writer(folder)
    base = picture((37, 23), 1)

    # Palette pictures at each depth, with and without tRNS.
    p8 = base.convert("P", palette=Image.ADAPTIVE, colors=256)
    w.png("p8", p8)
    p8t = p8.copy()
    p8t.info["transparency"] = bytes((i * 7) & 0xFF for i in range(200))
    w.png("p8_trns", p8t, transparency=p8t.info["transparency"])
    for bits, colours in ((4, 16), (2, 4), (1, 2)):
        w.png("p%d" % bits, base.convert("P", palette=Image.ADAPTIVE, colors=colours))
    p4t = base.convert("P", palette=Image.ADAPTIVE, colors=16)
    w.png("p4_trns", p4t, transparency=3)

    # Grey at each depth, with and without tRNS.
    w.png("g1", base.convert("1"))
    w.png("g1_trns", base.convert("1"), transparency=0)
    for depth in (2, 4):
        write_png(w.path("g%d.png" % depth), 37, 23, depth, 0, grey_pixels(37, 23, depth))
        w.png("g%d" % depth)
        write_png(w.path("g%d_trns.png" % depth), 37, 23, depth, 0, grey_pixels(37, 23, depth),
                  trns=struct.pack(">H", 2))
        w.png("g%d_trns" % depth, grey_depth=depth)
    # A tRNS grey beyond what 2 bits can hold marks nothing.
    write_png(w.path("g2_trns_beyond.png"), 37, 23, 2, 0, grey_pixels(37, 23, 2), trns=struct.pack(">H", 6))
    w.png("g2_trns_beyond", grey_depth=2)
    w.png("g8", base.convert("L"))
    w.png("g8_trns", base.convert("L"), transparency=128)
    g16 = Image.new("I;16", (37, 23))
    g16.putdata([(x * 1771 + y * 90) & 0xFFFF for y in range(23) for x in range(37)])
    w.png("g16", g16)

    # Colour, with and without alpha and tRNS, at 8 and 16 bits.
    w.png("la", with_alpha(base, 2).convert("LA"))
    w.png("rgb", base)
    rgb_key = base.getpixel((5, 5))
    w.png("rgb_trns", base, transparency=rgb_key)
    rgba = with_alpha(base, 3)
    w.png("rgba", rgba)
    wide = [[tuple(v * 256 + (x * 7 ^ y * 13) % 256 for v in rgba.getpixel((x, y))) for x in range(37)] for y in range(23)]
    write_png(w.path("rgba16.png"), 37, 23, 16, 6, wide)
    w.png("rgba16")
    write_png(w.path("rgb16.png"), 37, 23, 16, 2, [[p[:3] for p in row] for row in wide])
    w.png("rgb16")

    # Adam7 interlacing: colour with alpha, a 4-bit palette, 1-bit grey.
    pixels = [[rgba.getpixel((x, y)) for x in range(37)] for y in range(23)]
    write_png(w.path("adam7_rgba.png"), 37, 23, 8, 6, pixels, interlace=True)
    w.png("adam7_rgba")
    pal = p4t.getpalette()[:48]
    plte = [tuple(pal[i:i + 3]) for i in range(0, 48, 3)]
    write_png(w.path("adam7_p4.png"), 37, 23, 4, 3, [[(p4t.getpixel((x, y)),) for x in range(37)] for y in range(23)],
              plte=plte, trns=bytes((255, 0, 128)), interlace=True)
    w.png("adam7_p4")
    write_png(w.path("adam7_g1.png"), 37, 23, 1, 0, grey_pixels(37, 23, 1), interlace=True)
    w.png("adam7_g1")

    # Resolution: pHYs in metres (PIL writes 90 and 135 dpi as 3543 and 5315 dots per metre), and
    # in another unit.
    w.png("phys_720p", base, dpi=(90, 90))
    w.png("phys_1080p", base, dpi=(135, 135))
    write_png(w.path("phys_unknown.png"), 37, 23, 8, 0, grey_pixels(37, 23, 8), phys=(3543, 3543, 0))
    w.png("phys_unknown")

    # Icons for the screen: a small translucent one to tile, a larger overlay.
    icon = Image.new("RGBA", (24, 24), (0, 0, 0, 0))
    d = ImageDraw.Draw(icon)
    d.ellipse([1, 1, 22, 22], fill=(250, 200, 30, 255), outline=(90, 40, 10, 255))
    d.rectangle([6, 10, 17, 13], fill=(20, 60, 200, 160))
    w.png("icon", icon)
    w.png("overlay", with_alpha(picture((300, 200), 4), 5))

    # Animated: three palette frames of 100, 100 and 0 ms (sub-frames at their offsets, as PIL
    # writes them); colour frames blended over and disposed; a default image that is not a frame.
    frames = []
    for i, c in enumerate(((255, 0, 0), (0, 255, 0), (0, 0, 255))):
        im = Image.new("RGB", (40, 30), (200, 200, 200))
        im.paste(c, (5 + i * 5, 5, 20 + i * 5, 20))
        frames.append(im.convert("P", palette=Image.ADAPTIVE, colors=8))
    w.apng("apng_p", frames, duration=[100, 100, 0])
    coloured = []
    for i in range(4):
        im = Image.new("RGBA", (40, 30), (0, 0, 0, 0))
        d = ImageDraw.Draw(im)
        d.rectangle([i * 6, 4, i * 6 + 14, 24], fill=(60 * i, 255 - 50 * i, 120, 100 + 50 * i))
        d.ellipse([20 - i * 3, 8, 34, 22], fill=(255, 255, 0, 90))
        coloured.append(im)
    w.apng("apng_rgba", coloured, compose=True, duration=[50, 60, 70, 80], disposal=[0, 1, 2, 0], blend=[0, 1, 1, 0])
    w.apng("apng_default", coloured[:3], skip=1, duration=40, default_image=True)

    # JPEG: a photo at 72 dpi (4:2:0), 4:4:4, grey, progressive, one of 101 lines, a full HD one,
    # and a photo cut short.
    photo = picture((203, 101), 6)
    w.jpeg("photo", photo, quality=85, dpi=(72, 72))
    w.jpeg("photo_444", photo, quality=90, subsampling=0)
    w.jpeg("photo_grey", photo.convert("L"), quality=80)
    w.jpeg("photo_progressive", photo, quality=80, progressive=True)
    w.jpeg("photo_cut", photo, quality=85, cut=0.6)
    w.jpeg("photo_hd", picture((1920, 1080), 7).resize((1920, 1080)), quality=70)
    w.jpeg("photo_screen", picture((320, 180), 8), quality=88)

    # Offline pictures: indexes into the display client's palette.
    w.offline("off_opaque", 5, 3, [i % 16 for i in range(15)])
    w.offline("off_translucent", 5, 3, [i % 16 for i in range(14)] + [255])
    w.offline("off_short", 5, 3, [7] * 7)
    w.offline("off_width0", 0, 3, [])
    w.offline("off_height0", 5, 0, [1] * 5)
    w.offline("off_header_short", 0, 0, [], header=b"\x00\x00\x00\x05\x00\x00\x00")
    w.offline("off_huge", 65536, 32768, [1] * 64)
    w.offline("off_negative", 0x80000001, 1, [1] * 64)
    w.finish()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
