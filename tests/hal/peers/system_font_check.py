#!/usr/bin/python3
"""Checks the built-in system font's tables against FreeType's own figures (python3-freetype).

system_font_check.py FONT.ttf TABLES.txt

TABLES.txt, as the test writes it from the tables, one item a line:
  set SIZE top left bottom right advance              the extremes of a set
  glyph SIZE CP top left bottom right advance SUM     one record and the sum of its coverage bytes
  width CP ADVANCE                                    the shared advance, in font units
  kern LEFT RIGHT ADJUSTMENT                          a kerning pair, by code point
Each set must be DejaVu Sans rendered at SIZE pixels (72 dpi, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP),
its records relative to the top of the line (the baseline below the tallest glyph), the advances
those of FreeType at that size; the widths the unscaled advances; the kerning pairs exactly those
the font's kern table holds among the characters (FT_Get_Kerning, unscaled). Prints what differs;
exits 0 when nothing does.
"""
import sys

import freetype


def main(font_path, tables_path):
    sets, glyphs, widths, kerns = {}, {}, {}, set()
    with open(tables_path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            values = [int(v) for v in parts[1:]]
            if parts[0] == "set":
                sets[values[0]] = tuple(values[1:6])
            elif parts[0] == "glyph":
                glyphs.setdefault(values[0], {})[values[1]] = tuple(values[2:8])
            elif parts[0] == "width":
                widths[values[0]] = values[1]
            elif parts[0] == "kern":
                kerns.add(tuple(values))
    face = freetype.Face(font_path)
    errors = []
    codes = sorted(widths)
    for size, records in sorted(glyphs.items()):
        face.set_char_size(size * 64)
        rendered = {}
        for cp in codes:
            face.load_char(cp, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_NO_BITMAP)
            g = face.glyph
            b = g.bitmap
            rendered[cp] = (g.bitmap_left, g.bitmap_top, b.width, b.rows, g.advance.x >> 6, sum(b.buffer))
        baseline = max(r[1] for r in rendered.values() if r[3] > 0)
        extremes = [10**6, 10**6, -10**6, -10**6, -10**6]
        for cp in codes:
            left, top, width, rows, advance, total = rendered[cp]
            t = baseline - top if rows > 0 else baseline
            expected = (t, left, t + rows, left + width, advance, total)
            if records.get(cp) != expected:
                errors.append("size %d U+%04X: tables %s, FreeType %s" % (size, cp, records.get(cp), expected))
            extremes = [min(extremes[0], t), min(extremes[1], left), max(extremes[2], t + rows),
                        max(extremes[3], left + width), max(extremes[4], advance)]
        if sets.get(size) != tuple(extremes):
            errors.append("size %d extremes: tables %s, FreeType %s" % (size, sets.get(size), tuple(extremes)))
    for cp in codes:
        face.load_char(cp, freetype.FT_LOAD_NO_SCALE)
        if widths[cp] != face.glyph.advance.x:
            errors.append("width U+%04X: tables %d, FreeType %d" % (cp, widths[cp], face.glyph.advance.x))
    expected_kerns = set()
    for left in codes:
        for right in codes:
            k = face.get_kerning(chr(left), chr(right), freetype.FT_KERNING_UNSCALED).x
            if k != 0:
                expected_kerns.add((left, right, k))
    if kerns != expected_kerns:
        errors.append("kerning: %d pairs in the tables, %d in the font; %d differ"
                      % (len(kerns), len(expected_kerns), len(kerns ^ expected_kerns)))
    for e in errors[:40]:
        print(e)
    print("%d sets, %d characters, %d kerning pairs checked; %d differences"
          % (len(glyphs), len(codes), len(expected_kerns), len(errors)))
    return 0 if not errors else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
