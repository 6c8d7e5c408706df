#!/usr/bin/env python3
"""Writes the seed corpora of the object carousel's fuzz targets from the stream fixtures.

  make-dsmcc-seeds.py

corpus-dsmcc_sections/: the distinct sections of a carousel in order of arrival (records of a
2-byte PID, a 2-byte length and the section), at most about 64 KiB per seed; corpus-dsmcc_module/:
at most five small inflated modules of each carousel. Read with the developers' own reader
(tools/dsmcc-extract.py). Run again when the fixtures change; the files are committed.
"""
import importlib.util
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
spec = importlib.util.spec_from_file_location("extract", os.path.join(ROOT, "tools", "dsmcc-extract.py"))
extract = importlib.util.module_from_spec(spec)
spec.loader.exec_module(extract)

CAROUSELS = [("uk-dvbt-bbcnews-mheg-hbbtv.ts", 0x1C21), ("uk-dvbt-bbcnews-mheg-hbbtv.ts", 0x1C33),
             ("dsmcc-object-carousel-complete.ts", 0x076A)]


def write(target, name, data):
    folder = os.path.join(HERE, "corpus-" + target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    for name, pid in CAROUSELS:
        stream = open(os.path.join(ROOT, "tests", "fixtures", "streams", name), "rb").read()
        carousel = extract.Carousel()
        seen = set()
        records = []
        for p, section in extract.sections_of(stream, {pid}):
            carousel.section(p, section)
            if section not in seen and extract.CRC32(section) == 0:
                seen.add(section)
                records.append(struct.pack(">HH", p, len(section)) + section)
        # The control sections first, then blocks while the seed stays small.
        control = [r for r in records if r[4] == 0x3B]
        blocks = [r for r in records if r[4] == 0x3C]
        seed = b"".join(control)
        for r in blocks:
            if len(seed) + len(r) > 65536:
                break
            seed += r
        write("dsmcc_sections", "%s-%04x" % (name.split(".")[0], pid), seed)
        kept = 0
        for (p, mid), module in sorted(carousel.modules.items()):
            data = module.bytes()
            if data is not None and len(data) <= 8192 and kept < 5:
                write("dsmcc_module", "%04x-%d" % (p, mid), data)
                kept += 1


if __name__ == "__main__":
    main()
