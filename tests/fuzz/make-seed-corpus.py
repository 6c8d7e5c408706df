#!/usr/bin/env python3
"""Writes the seed corpus of the SI fuzz target into tests/fuzz/corpus/: the distinct sections
of the stream fixtures (all PAT and PMT sections, up to 12 of every other table id) and the
compressed text fields of the text fixture. Run from the source root; the output is the same
for the same fixtures."""
import hashlib
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STREAMS = os.path.join(ROOT, "tests", "fixtures", "streams")
OUT = os.path.join(ROOT, "tests", "fuzz", "corpus")


def sections_of_ts(data):
    open_sections = {}
    for i in range(0, len(data) - 187, 188):
        p = data[i:i + 188]
        if p[0] != 0x47 or p[3] & 0xC0 or not (p[3] & 0x10):
            continue
        pid = ((p[1] & 0x1F) << 8) | p[2]
        start = 4 + (1 + p[4] if (p[3] >> 4) & 3 == 3 else 0)
        payload = p[start:]
        if p[1] & 0x40:
            pointer = payload[0]
            buf = open_sections.pop(pid, b"") + payload[1:1 + pointer]
            if len(buf) >= 3 and len(buf) >= 3 + (((buf[1] & 0xF) << 8) | buf[2]):
                yield buf[:3 + (((buf[1] & 0xF) << 8) | buf[2])]
            rest = payload[1 + pointer:]
            while rest and rest[0] != 0xFF:
                if len(rest) < 3:
                    open_sections[pid] = rest
                    break
                size = 3 + (((rest[1] & 0xF) << 8) | rest[2])
                if len(rest) >= size:
                    yield rest[:size]
                    rest = rest[size:]
                else:
                    open_sections[pid] = rest
                    break
        elif pid in open_sections:
            buf = open_sections[pid] + payload
            if len(buf) >= 3 and len(buf) >= 3 + (((buf[1] & 0xF) << 8) | buf[2]):
                yield buf[:3 + (((buf[1] & 0xF) << 8) | buf[2])]
                del open_sections[pid]
            else:
                open_sections[pid] = buf


def sections_of_bin(data):
    i = 0
    while i + 3 <= len(data):
        size = 3 + (((data[i + 1] & 0xF) << 8) | data[i + 2])
        yield data[i:i + size]
        i += size


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds, per_table = {}, {}
    for name in sorted(os.listdir(STREAMS)):
        data = open(os.path.join(STREAMS, name), "rb").read()
        found = sections_of_bin(data) if name.endswith(".bin") else sections_of_ts(data)
        for s in found:
            if s in seeds.values():
                continue
            count = per_table.get(s[0], 0)
            if s[0] not in (0x00, 0x02) and count >= 12:
                continue
            per_table[s[0]] = count + 1
            seeds["section-%02x-%s" % (s[0], hashlib.sha1(s).hexdigest()[:12])] = s
    for line in open(os.path.join(ROOT, "tests", "fixtures", "si-huffman-samples.txt"), encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        field = bytes.fromhex(line.split("\t")[0])
        seeds["text-%s" % hashlib.sha1(field).hexdigest()[:12]] = field
    for name in os.listdir(OUT):
        os.remove(os.path.join(OUT, name))
    for name, data in sorted(seeds.items()):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print("%d seeds" % len(seeds))


if __name__ == "__main__":
    main()
