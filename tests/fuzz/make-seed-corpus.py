#!/usr/bin/env python3
"""Writes the seed corpus of the SI fuzz target into tests/fuzz/corpus/: the distinct sections
of the stream fixtures (all PAT, PMT, NIT, SDT and BAT sections, up to 12 of every other
table id), the descriptor loops of a few events of the EIT sections, hand-made sections that
carry what the captures lack (a related content table with links and icons, the delivery,
channel number, region, linkage and message descriptors of a NIT, the service descriptors of
an SDT) and the compressed text fields of the text fixture. Run from the source root; the
output is the same for the same fixtures."""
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


KEEP_ALL = (0x00, 0x02, 0x40, 0x41, 0x42, 0x46, 0x4A)


def crc32(data):
    crc = 0xFFFFFFFF
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else crc << 1
            crc &= 0xFFFFFFFF
    return crc


def section(tid, extension, body, flags=0xB0):
    length = 5 + len(body) + 4
    head = bytes([tid, flags | (length >> 8), length & 0xFF, extension >> 8, extension & 0xFF, 0xC1, 0, 0])
    data = head + body
    return data + crc32(data).to_bytes(4, "big")


def d(tag, payload):
    return bytes([tag, len(payload)]) + payload


def loop(descriptors):
    return bytes([0xF0 | (len(descriptors) >> 8), len(descriptors) & 0xFF]) + descriptors


def pds(value):
    return d(0x5F, value.to_bytes(4, "big"))


def handmade():
    seeds = {}
    # A related content table: a programme link and a series link with texts, an event name and
    # icons in three parts, inline and by URL, and icons in the section's own loop.
    icon0 = d(0x7F, bytes([0x00, 0x02, 0x01, 0x20 | 0x04, 0x12, 0x34, 0x56, 3]) + b"png" + bytes([4]) + b"\x89PNG")
    icon1 = d(0x7F, bytes([0x00, 0x12, 0x01, 3]) + b"abc")
    icon2 = d(0x7F, bytes([0x00, 0x22, 0x01, 2]) + b"de")
    url = b"dvb://233a.1004.1044.$/icons/logo.png"
    icon_url = d(0x7F, bytes([0x00, 0x00, 0x02, 0x40, 3]) + b"png" + bytes([len(url)]) + url)
    short_event = d(0x4D, b"eng" + bytes([6]) + b"Trail\x00" + bytes([0]))
    def link(term, items, descriptors, icon=1):
        uri = b"/series/123"
        body = bytes([0x00, 0x20 | (term >> 8), term & 0xFF, 0x11, len(uri)]) + uri + bytes([len(items)])
        for lang, text in items:
            body += lang + bytes([len(text)]) + text
        body += bytes([0x80 | (icon << 4) | (len(descriptors) >> 8), len(descriptors) & 0xFF]) + descriptors
        return bytes([0xF0 | (len(body) >> 8), len(body) & 0xFF]) + body
    links = link(2, [(b"eng", b"Watch"), (b"und", b"Look")], short_event + icon0 + icon1 + icon2) + \
        link(5, [(b"fre", b"Voir")], icon_url, 2) + link(0x105, [], icon0)
    own = icon0 + icon1 + icon2
    seeds["rct-links-icons"] = section(0x76, 0x1234, bytes([0, 0, 3]) + links + loop(own), 0xF0)
    seeds["rct-own-icons"] = section(0x76, 0x1234, bytes([0, 0, 0]) + loop(own))
    # A NIT with every delivery system, channel number, region, linkage and message descriptor.
    network = d(0x40, b"Net") + d(0x5B, b"eng\x03Netswe\x03N\xe4t") + d(0x73, b"crid.example") + \
        d(0x7F, bytes([0x08, 1]) + b"eng" + b"Retune now") + d(0x7F, bytes([0x07, 0x00, 0x07, 28, 1, 2, 0xE8, 0x2A, 0x12, 0x30, 0x00, 0x01, 0x30, 0x00, 0x29, 4,
                                                                      2, 1, 0xE8, 0x2B, 0x06, 0x00, 0x00, 0x00, 0x30, 0x00, 0x1B, 5, 0x12, 0x34, 0x23, 0x3A])) + \
        d(0x7F, bytes([0x09]) + b"GBR" + bytes([0x01, 5, 0x06]) + b"fra" + bytes([1, 2])) + \
        d(0x7F, bytes([0x0A]) + b"GBRENG" + bytes([0x43]) + b"Wal" + bytes([1, 0xC2]) + b"Ab" + bytes([1, 2, 0, 3])) + \
        d(0x4A, bytes([0, 1, 0, 2, 0, 3, 0x09, 4, 0x00, 0x15, 0x0A, 0])) + \
        d(0x4A, bytes([0, 1, 0, 2, 0, 3, 0x0D, 0x12, 0x34, 0x40])) + \
        d(0x4A, bytes([0, 1, 0, 2, 0, 3, 0x0E, 14, 0, 9, 0x00, 0, 10, 0x97, 0, 5, 0, 6, 0, 7, 0, 11, 0x9C, 0x12]))
    transport = d(0x5A, bytes([0x02, 0x5A, 0x01, 0x90, 0x1F, 0x8B, 0x5A, 0xFF, 0xFF, 0xFF, 0xFF])) + \
        d(0x7F, bytes([0x04, 1, 0x80, 0x01, 0x00, 0x00, 0x00, 0x01, 0x02, 0x5A, 0x01, 0x90])) + \
        d(0x44, bytes([0x03, 0x46, 0x00, 0x00, 0xFF, 0xF2, 0x03, 0x00, 0x69, 0x00, 0x03])) + \
        d(0x43, bytes([0x01, 0x17, 0x20, 0x00, 0x01, 0x92, 0x85, 0x02, 0x75, 0x00, 0x03])) + \
        d(0x62, bytes([0x03, 0x02, 0x5A, 0x01, 0x90, 0x02, 0x5B, 0x01, 0x90])) + d(0x41, bytes([0x10, 0x01, 0x01, 0x10, 0x02, 0x02])) + \
        d(0x83, bytes([0x10, 0x01, 0xFC, 0x01])) + pds(0x28) + d(0x83, bytes([0x10, 0x01, 0x80, 0x05, 0x10, 0x02, 0x00, 0x06])) + \
        d(0x88, bytes([0x10, 0x01, 0x80, 0x65])) + pds(0x29) + \
        d(0x87, bytes([3, 1, ord("A")]) + b"SWE" + bytes([4, 0x10, 0x01, 0x80, 0x01]) + bytes([1, 0]) + b"nor" + bytes([4, 0x10, 0x02, 0x80, 0x02])) + \
        pds(0x233A) + d(0x83, bytes([0x10, 0x01, 0x00, 0x07])) + d(0x86, bytes([0x10, 0x01, 0xFF])) + d(0x88, bytes([0x10, 0x02, 0x80, 0x66])) + \
        d(0xB0, bytes([1, 2, 3, 4])) + d(0x73, b"ts.example")
    entry = bytes([0x00, 0x05, 0x23, 0x3A]) + loop(transport)
    seeds["nit-every-descriptor"] = section(0x40, 0x3001, loop(network) + loop(entry))
    # An SDT service with names in several forms, availability, relocation, guidance and CRIDs.
    service = d(0x48, bytes([0x19, 3]) + b"Net" + bytes([5]) + b"\x86Ab\x87c") + \
        d(0x5D, b"eng\x03Net\x03Onecym\x03Net\x02Un") + d(0x84, b"eng\x02\x01\x03One\x02\x03Two" + b"fre\x01\x01\x02Un") + \
        d(0x85, bytes([1])) + d(0x72, bytes([0x80, 0, 1, 0, 2])) + d(0x7F, bytes([0x0B, 0, 1, 0, 2, 0, 3])) + \
        pds(0x233A) + d(0x89, bytes([0xFD, 0x00]) + b"eng" + b"Strong language") + d(0x73, b"fp.bbc.co.uk") + \
        d(0x76, bytes([0x31 << 2, 4]) + b"/ABC" + bytes([0x32 << 2 | 1, 0, 1]))
    seeds["sdt-service-names"] = section(0x42, 0x0004, bytes([0x23, 0x3A, 0xFF, 0x10, 0x01, 0xFD, 0x80 | (len(service) >> 8), len(service) & 0xFF]) + service)
    # The descriptors of a programme guide event.
    event = d(0x4D, b"eng\x04News\x05Today") + \
        d(0x4E, bytes([0x01]) + b"eng" + bytes([12, 4]) + b"Cast" + bytes([6]) + b"Ann Bo" + bytes([5]) + b"Later") + \
        d(0x54, bytes([0x10, 0x20, 0x23, 0x00])) + d(0x55, b"fra\x09GBR\x0Fswe\x05") + \
        d(0x50, bytes([0xF1, 0x03, 0x01]) + b"engVideo") + d(0x76, bytes([0x31 << 2, 5]) + b"/Ep01") + \
        pds(0x233A) + d(0x89, bytes([0xFD, 0xFE]) + b"eng" + b"Flashing images")
    seeds["descriptors-event"] = event
    return seeds


def event_loops(s):
    """The descriptor loops of the events of an EIT section (table ids 0x4E to 0x6F)."""
    at, end = 14, len(s) - 4
    while at + 12 <= end:
        n = ((s[at + 10] & 0xF) << 8) | s[at + 11]
        yield s[at + 12:at + 12 + n]
        at += 12 + n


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
            if s[0] not in KEEP_ALL and count >= 12:
                continue
            per_table[s[0]] = count + 1
            seeds["section-%02x-%s" % (s[0], hashlib.sha1(s).hexdigest()[:12])] = s
            if 0x4E <= s[0] <= 0x6F and count < 4:
                for events in event_loops(s):
                    if events:
                        seeds["descriptors-%s" % hashlib.sha1(events).hexdigest()[:12]] = events
    seeds.update(handmade())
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
