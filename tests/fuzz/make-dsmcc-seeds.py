#!/usr/bin/env python3
"""Writes the seed corpora of the object carousel's fuzz targets from the stream fixtures.

  make-dsmcc-seeds.py

corpus-dsmcc_sections/: the distinct sections of a carousel in order of arrival (records of a
2-byte PID, a 2-byte length and the section), at most about 64 KiB per seed; corpus-dsmcc_module/
and corpus-dsmcc_open_files/: at most five small inflated modules of each carousel, the latter
also two hand-made modules (a good file beside one whose length is false, and directories that
bind themselves and the gateway). Read with the developers' own reader (tools/dsmcc-extract.py).
Run again when the fixtures change; the files are committed.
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


def biop(key, kind, info, body):
    rest = bytes([len(key)]) + key + struct.pack(">I", 4) + kind + b"\0" + struct.pack(">H", len(info)) + info
    rest += b"\0" + struct.pack(">I", len(body)) + body
    return b"BIOP\x01\x00\x00\x00" + struct.pack(">I", len(rest)) + rest


def ior(key, kind, tag=0x100):
    """A BIOP profile IOR of object key in module 1 of carousel 1."""
    binder = struct.pack(">BHHHBHII", 1, 0, 0x0016, tag, 10, 1, 0x80000000, 0xFFFFFFFF)
    location = struct.pack(">IHBBB", 1, 1, 1, 0, len(key)) + key
    profile = struct.pack(">BBI", 0, 2, 0x49534F50) + bytes([len(location)]) + location
    profile += struct.pack(">I", 0x49534F40) + bytes([len(binder)]) + binder
    return struct.pack(">I", 4) + kind + b"\0" + struct.pack(">III", 1, 0x49534F06, len(profile)) + profile


def directory(key, bindings, kind=b"dir"):
    body = struct.pack(">H", len(bindings))
    for name, bound, target in bindings:
        ident = name + b"\0"
        body += bytes([1, len(ident)]) + ident + b"\x04" + bound + b"\0\0" + ior(target, bound) + b"\0\0"
    return biop(key, kind, b"", body)


def file(key, content, claimed=None):
    length = len(content) if claimed is None else claimed
    return biop(key, b"fil", struct.pack(">II", 0, length), struct.pack(">I", length) + content)


def hand_made_modules():
    k = lambda n: bytes([0, 0, 0, n])
    false_length = (directory(k(1), [(b"ok", b"fil", k(2)), (b"bad", b"fil", k(3))], b"srg") +
                    file(k(2), b"the good file's bytes") + file(k(3), b"short", 0x7FFF0000))
    looping = (directory(k(1), [(b"d", b"dir", k(4)), (b"f", b"fil", k(2))], b"srg") +
               directory(k(4), [(b"self", b"dir", k(4)), (b"top", b"dir", k(1)), (b"f", b"fil", k(2))]) +
               file(k(2), b"file"))
    return {"false-length": false_length, "looping": looping}


def main():
    for name, data in hand_made_modules().items():
        write("dsmcc_open_files", name, data)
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
                write("dsmcc_open_files", "%04x-%d" % (p, mid), data)
                kept += 1


if __name__ == "__main__":
    main()
