#!/usr/bin/python3
"""Writes "EF" bitmap fonts with python's struct, for the bitmap font tests.

make_ef_fonts.py FOLDER

All numbers most significant byte first. Each font covers printable ASCII and two further
characters, "é" (C3 A9) and "€" (E2 82 AC): 97 records, record i for code 32 + i, then the
extremes. Glyph "A" (code 65, record 33) and "é" (code 127, record 95) have boxes; the others are
empty. Written:
  v4.ef          version "4", greyscale "1": 32-bit length, 9-byte records with 32-bit offsets;
                 glyph data: 6 bytes 00 11 22 33 44 55 (A, 3 x 2), then 2 bytes 66 77 (é, 1 x 2)
  v3.ef          version "3", monochrome: 16-bit length, 7-byte records with 16-bit offsets; glyph
                 data: A 10 x 2 bits (3 bytes: FF C0 0F... run on), é 4 x 2 bits (1 byte)
  bad-magic.ef, bad-version.ef, no-utf.ef, no-dim.ef, zero-count.ef, past-data.ef
                 version 4 fonts spoiled in one way each (the last: a record whose glyph runs
                 past the glyph data)
"""
import os
import struct
import sys

SEQUENCES = [0xC3A9, 0xE282AC]


def font(version=b"4", grey=b"1", magic=b"EF", utf=b"UTF", dim=b"DIM", count=None, past=False):
    wide = version.isdigit() and int(version) >= 4
    if wide:
        data = bytes([0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77])
        a_box, e_box = (2, 0, 4, 3, 4, 0), (1, 0, 3, 1, 2, 6)
    else:
        data = bytes([0xFF, 0xC0, 0x0F, 0xA5])
        a_box, e_box = (0, 1, 2, 11, 12, 0), (1, 0, 3, 4, 5, 3)
    if past:
        e_box = e_box[:5] + (len(data) - 1,)
    records = []
    for i in range(97):
        box = a_box if i == 33 else e_box if i == 95 else (0, 0, 0, 0, 5, 0)
        records.append(box)
    extremes = (0, 0, 4, 11, 12, 0)

    def record(box):
        head = struct.pack(">5b", *box[:5])
        return head + (struct.pack(">I", box[5]) if wide else struct.pack(">H", box[5]))

    out = magic + version
    if wide:
        out += grey + struct.pack(">I", len(data))
    else:
        out += struct.pack(">H", len(data))
    out += data
    n = len(SEQUENCES) if count is None else count
    out += utf + struct.pack(">H", n) + b"".join(struct.pack(">I", s) for s in SEQUENCES[:n])
    out += dim + struct.pack(">H", len(records)) + b"".join(record(r) for r in records) + record(extremes)
    return out


def main(folder):
    os.makedirs(folder, exist_ok=True)
    fonts = {
        "v4.ef": font(),
        "v3.ef": font(version=b"3"),
        "bad-magic.ef": font(magic=b"FE"),
        "bad-version.ef": font(version=b"x"),
        "no-utf.ef": font(utf=b"UTX"),
        "no-dim.ef": font(dim=b"DIX"),
        "zero-count.ef": font(count=0),
        "past-data.ef": font(past=True),
    }
    for name, data in fonts.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
