#!/usr/bin/env python3
"""The engine palette's blending table, worked out on its own from the palette: 188 rows (the
colour drawn on top) of 188 entries (the colour beneath), one row a line, written to the file
named on the command line. Opaque rows cover; the transparent row shows what is beneath; a
translucent row over an opaque colour gives the opaque colour nearest (squared distance, the
lowest index on a tie) to 179/255 of the top and 76/255 of the bottom, rounded to nearest, and over
a translucent or transparent colour stays itself. The palette itself is read from the C++ table."""
import re
import sys


def palette(source):
    text = open(source).read()
    body = text[text.index("colours[188][4] = {"):]
    body = body[:body.index("};")]
    entries = [tuple(int(v) for v in m.groups()) for m in re.finditer(r"\{(\d+), (\d+), (\d+), (\d+)\}", body)]
    assert len(entries) == 188, len(entries)
    return entries


def nearest_opaque(colours, rgb):
    best, best_distance = 0, None
    for index in range(139):
        _, r, g, b = colours[index]
        distance = (rgb[0] - r) ** 2 + (rgb[1] - g) ** 2 + (rgb[2] - b) ** 2
        if best_distance is None or distance < best_distance:
            best, best_distance = index, distance
    return best


def main():
    colours = palette(sys.argv[1])
    rows = []
    for source in range(188):
        row = []
        for destination in range(188):
            if source <= 138:
                row.append(source)
            elif source == 187:
                row.append(destination)
            elif destination <= 138:
                top, bottom = colours[source], colours[destination]
                mixed = [(179 * top[c] + 76 * bottom[c] + 127) // 255 for c in (1, 2, 3)]
                row.append(nearest_opaque(colours, mixed))
            else:
                row.append(source)
        rows.append(" ".join(str(v) for v in row))
    with open(sys.argv[2], "w") as out:
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
