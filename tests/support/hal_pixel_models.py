#!/usr/bin/python3
"""Independent models of the graphics layer's pixel arithmetic, for its tests.

nearest      the nearest palette entry: squared differences of red, green, blue and alpha, the
             lower index winning on equal distances, the first entry closer than 65 ending the
             search
composite    a colour over a pixel by a coverage, with M the component maximum (15 or 255):
             a = coverage x As / 255, w = (M - a) x Ad, s = a x M, t = w + s, alpha t / M (0 gives
             transparent black), each of red, green and blue (s x Sc + w x Dc) / t
fill, copy   blended fills and copies of the direct-colour models built on it: a fill with alpha
             0 leaves the pixel, an opaque one replaces it; a copy skips alpha 0 and copies
             opaque pixels
zblend       the source-over blend of the 2D library's blend fillers (8 or 4 bits a component,
             rounding term half the maximum plus one)
blendindex   a palette entry blended over another, as the OSD palette service does: top alpha 230
             or more is top, below 25 bottom, otherwise ((top x a) >> 8) + ((bottom x (256 - a))
             >> 8) per component, then the nearest entry (alpha 24 or less: the last entry)

check FILE   reads cases, one a line (pixel values and colours in hex, colours as AARRGGBB):
               palette C C ...            the palette of the following cases
               nearest C INDEX
               composite BITS COVERAGE SRC DST RESULT
               fill BITS SRC DST RESULT
               copy BITS SRC DST RESULT
               zblend BITS SRC DST RESULT
               blendindex A B INDEX
             prints the cases that differ from the models; exits 0 when none does, 1 when some do
"""
import sys


def channels(value, bits):
    mask = (1 << bits) - 1
    return [(value >> (i * bits)) & mask for i in range(4)]  # blue, green, red, alpha


def pack(parts, bits):
    value = 0
    for i, p in enumerate(parts):
        value |= p << (i * bits)
    return value


def argb(word):
    return ((word >> 24) & 0xFF, (word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF)


def nearest(palette, colour):
    if not palette:
        return 0
    best = 0xFFFFFFFF
    chosen = 0
    a, r, g, b = colour
    for i, (ea, er, eg, eb) in enumerate(palette):
        total = (er - r) ** 2 + (eg - g) ** 2 + (eb - b) ** 2 + (ea - a) ** 2
        if total < best:
            best = total
            chosen = i
            if total < 65:
                break
    return chosen & 0xFF


def composite(bits, coverage, source, destination):
    m = (1 << bits) - 1
    s_parts = channels(source, bits)
    d_parts = channels(destination, bits)
    a = coverage * s_parts[3] // 255
    w = (m - a) * d_parts[3]
    s = a * m
    t = w + s
    alpha = t // m
    if alpha == 0:
        return 0
    return pack([(s * s_parts[i] + w * d_parts[i]) // t for i in range(3)] + [alpha], bits)


def fill(bits, source, destination):
    m = (1 << bits) - 1
    alpha = channels(source, bits)[3]
    if alpha == 0:
        return destination
    if alpha == m:
        return source
    return composite(bits, 255, source, destination)


def copy(bits, source, destination):
    return fill(bits, source, destination)


def zblend(bits, source, destination):
    m = (1 << bits) - 1
    r = 1 << (bits - 1)
    s = channels(source, bits)
    d = channels(destination, bits)
    if s[3] == 0:
        return destination
    if d[3] == 0:
        return source
    k = (m - s[3]) * d[3] + r
    ao = s[3] + ((k + (k >> bits)) >> bits)
    w = (s[3] * m + ao // 2) // ao
    out = []
    for i in range(3):
        v = w * s[i] + (m - w) * d[i] + r
        out.append(((v + (v >> bits)) >> bits) & m)
    return pack(out + [ao & m], bits)


def combine(top, bottom):
    a = top[0]
    if a >= 230:
        return top
    if a < 25:
        return bottom
    return tuple((((t * a) >> 8) + ((b * (256 - a)) >> 8)) & 0xFF for t, b in zip(top, bottom))


def nearest_entry(palette, colour):
    if colour[0] <= 24:
        return (len(palette) - 1) & 0xFF
    return nearest(palette, colour)


def entry(palette, index):
    return palette[min(index, len(palette) - 1)]


def blend_index(palette, a, b):
    if not palette:
        return 0
    return nearest_entry(palette, combine(entry(palette, a), entry(palette, b)))


def check(path):
    palette = []
    failures = 0
    cases = 0
    with open(path) as f:
        for number, line in enumerate(f, 1):
            parts = line.split()
            if not parts:
                continue
            kind, args = parts[0], parts[1:]
            if kind == "palette":
                palette = [argb(int(c, 16)) for c in args]
                continue
            cases += 1
            if kind == "nearest":
                expected, got = nearest(palette, argb(int(args[0], 16))), int(args[1])
            elif kind == "composite":
                bits, coverage = int(args[0]), int(args[1])
                source, destination, got = (int(x, 16) for x in args[2:5])
                expected = composite(bits, coverage, source, destination)
            elif kind in ("fill", "copy", "zblend"):
                bits = int(args[0])
                source, destination, got = (int(x, 16) for x in args[1:4])
                expected = {"fill": fill, "copy": copy, "zblend": zblend}[kind](bits, source, destination)
            elif kind == "blendindex":
                a, b, got = (int(x) for x in args)
                expected = blend_index(palette, a, b)
            else:
                print("line %d: unknown case %s" % (number, kind))
                return 2
            if expected != got:
                failures += 1
                if failures <= 10:
                    print("line %d: %s: model %x, code %x" % (number, line.strip(), expected, got))
    print("%d cases, %d differ" % (cases, failures))
    return 0 if failures == 0 and cases > 0 else 1


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] != "check":
        print(__doc__)
        sys.exit(2)
    sys.exit(check(sys.argv[2]))
