#!/usr/bin/env python3
"""Writes the seed corpora of the AIT fuzz targets from the stream fixtures.

  make-ait-seeds.py

corpus-ait_applications/: each distinct AIT section of the captures, one per file;
corpus-ait_sections/: per capture its distinct AIT and PMT sections in order of arrival (records
of a 2-byte length and the section), and a made AIT of two sections whose version changes.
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

STREAMS = [("uk-dvbt-bbcnews-mheg-hbbtv.ts", "uk", {0x1BBF, 0x1BC1}, 0x01F4),
           ("au-dvbt-abcnews-hbbtv.ts", "au", {0x157C}, 0x0102)]


def write(target, name, data):
    folder = os.path.join(HERE, "corpus-" + target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def record(section):
    return struct.pack(">H", len(section)) + section


def made_ait(version, number, last, app):
    location = b"\x15\x0aindex.html"
    entry = struct.pack(">IHB", 0x180, app, 1) + struct.pack(">H", 0xF000 | len(location)) + location
    body = bytes([0x00, 0x10, 0xC1 | (version << 1), number, last, 0xF0, 0x00])
    body += struct.pack(">H", 0xF000 | len(entry)) + entry + b"\0\0\0\0"
    return bytes([0x74, 0xB0 | ((len(body)) >> 8), len(body) & 0xFF]) + body


def main():
    for file, name, ait_pids, pmt_pid in STREAMS:
        with open(os.path.join(ROOT, "tests", "fixtures", "streams", file), "rb") as f:
            stream = f.read()
        seen = []
        for pid, section in extract.sections_of(stream, ait_pids | {pmt_pid}):
            section = bytes(section)
            if section not in seen:
                seen.append(section)
        aits = [s for s in seen if s[0] == 0x74]
        for i, s in enumerate(aits):
            write("ait_applications", "%s-%d" % (name, i), s)
        write("ait_sections", name, b"".join(record(s) for s in seen))
    write("ait_sections", "made-versions",
          b"".join(record(made_ait(v, n, 1, 0x10 + n)) for v, n in [(1, 1), (1, 0), (1, 0), (2, 0), (2, 1)]))


if __name__ == "__main__":
    main()
