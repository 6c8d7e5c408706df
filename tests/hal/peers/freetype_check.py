#!/usr/bin/python3
"""FreeType's own figures for DejaVu Sans (python3-freetype), for the FreeType font tests.

freetype_check.py FONT.ttf OUT.txt SIZE [SIZE ...]

For each size in pixels (character width and height SIZE x 64 at 72 dpi) and each glyph load
flag sum of the font (greyscale hinted 12, monochrome hinted 135172, greyscale unhinted 14,
monochrome unhinted 4102) it writes, one item a line:
  extremes SIZE FLAGS top left bottom right advance
      over every character of the Unicode map up to U+FFFF: top = -bitmap top, bottom = top +
      rows, right = left + width, advance in whole pixels (truncated)
  advance SIZE FLAGS CP ADVANCE          the hinted advance in 64ths of a pixel
  kern SIZE FLAGS LEFT RIGHT KERNING     FT_Get_Kerning, unfitted, x in 64ths
  width SIZE FLAGS START HEX WIDTH OVERHANG
      the inked width of a run (its UTF-8 bytes in hex) in 64ths: the advance and kerning of
      every character but the last, the last to its inked right edge (bitmap left + width), and
      unless start-justified (START 0) the first glyph's negative left bearing added as overhang;
      a pair's advance never brings the two glyphs' ink (a grey pixel from 64 on, a set bit)
      closer than one blank pixel in a row where both have ink
"""
import sys

import freetype

FLAGS = [12, 135172, 14, 4102]
ADVANCES = "AVTo.gjW\u00e9\u20ac\u0416"
PAIRS = ["AV", "To", "VA", "Te"]
RUNS = ["AV", "To", "Hello, World", "jump", "\u00c6\u00d8\u00c5 fjord", "W", "Internet", "Morning"]


def row_ink(face, index, flags):
    """The glyph's inked rows: {row above the baseline: (first column, last column)}, in pen
    coordinates, and its bitmap's width."""
    face.load_glyph(index, flags)
    glyph = face.glyph
    bitmap = glyph.bitmap
    buffer = bitmap.buffer
    grey = bitmap.pixel_mode == freetype.FT_PIXEL_MODE_GRAY
    rows = {}
    for y in range(bitmap.rows):
        row = y * bitmap.pitch
        xs = [x for x in range(bitmap.width) if (buffer[row + x] >= 64 if grey else buffer[row + (x >> 3)] & (0x80 >> (x & 7)))]
        if xs:
            rows[glyph.bitmap_top - y] = (glyph.bitmap_left + xs[0], glyph.bitmap_left + xs[-1])
    return rows, bitmap.width


def pair_advance(face, text, indexes, i, flags):
    face.load_glyph(indexes[i], flags)
    advance = face.glyph.advance.x
    if indexes[i + 1] == 0:
        return advance
    advance += face.get_kerning(text[i], text[i + 1], freetype.FT_KERNING_UNFITTED).x
    left, width = row_ink(face, indexes[i], flags)
    if width == 0:
        return advance
    right, _ = row_ink(face, indexes[i + 1], flags)
    needed = [left[y][1] + 2 - right[y][0] for y in left if y in right]
    return max(advance, max(needed) * 64) if needed else advance


def run_width(face, text, flags, start):
    indexes = [face.get_char_index(c) for c in text]
    total = 0
    for i, c in enumerate(text):
        if indexes[i] == 0:
            continue
        face.load_glyph(indexes[i], flags)
        if i + 1 < len(text):
            total += pair_advance(face, text, indexes, i, flags)
        else:
            total += (face.glyph.bitmap_left + face.glyph.bitmap.width) * 64
    overhang = 0
    if not start and indexes and indexes[0] != 0:
        face.load_glyph(indexes[0], flags)
        if face.glyph.bitmap_left < 0:
            overhang = -face.glyph.bitmap_left * 64
    return total + overhang, overhang


def s8(v):
    return ((v + 128) & 0xFF) - 128


def main(font_path, out_path, sizes):
    face = freetype.Face(font_path)
    chars = [(c, g) for c, g in face.get_chars() if c <= 0xFFFF]
    with open(out_path, "w") as out:
        for size in sizes:
            face.set_char_size(size * 64, size * 64, 72, 72)
            for flags in FLAGS:
                e = [0, 0, 0, 0, 0]
                for code, index in chars:
                    try:
                        face.load_glyph(index, flags)
                    except freetype.FT_Exception:
                        continue
                    g = face.glyph
                    top = s8(-g.bitmap_top)
                    left = s8(g.bitmap_left)
                    bottom = s8(-g.bitmap_top + g.bitmap.rows)
                    right = s8(g.bitmap_left + g.bitmap.width)
                    advance = s8(g.advance.x >> 6)
                    e = [min(e[0], top), min(e[1], left), max(e[2], bottom), max(e[3], right), max(e[4], advance)]
                out.write("extremes %d %d %s\n" % (size, flags, " ".join(str(v) for v in e)))
                for c in ADVANCES:
                    face.load_char(c, flags)
                    out.write("advance %d %d %d %d\n" % (size, flags, ord(c), face.glyph.advance.x))
                for p in PAIRS:
                    k = face.get_kerning(p[0], p[1], freetype.FT_KERNING_UNFITTED).x
                    out.write("kern %d %d %d %d %d\n" % (size, flags, ord(p[0]), ord(p[1]), k))
                for text in RUNS:
                    for start in (1, 0):
                        w, o = run_width(face, text, flags, start)
                        out.write("width %d %d %d %s %d %d\n" % (size, flags, start, text.encode().hex(), w, o))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]))
