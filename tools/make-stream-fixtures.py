#!/usr/bin/env python3
"""Makes the section-only stream fixtures of tests/fixtures/streams/ from full captures.

    make-stream-fixtures.py SOURCE_DIR DEST_DIR NAME...

Keeps every transport packet that carries sections and drops the audio/video packets: those
of PIDs whose payload units start a PES packet (00 00 01) and scrambled packets. Packet order
is kept, so every section of the capture is in the fixture exactly as broadcast. Run once when
fixtures are added; the tests read only the results.
"""
import os
import sys


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    source, dest = argv[1], argv[2]
    for name in argv[3:]:
        data = open(os.path.join(source, name), "rb").read()
        packets = [data[i:i + 188] for i in range(0, len(data) - 187, 188)]
        pes = set()
        for p in packets:
            pid = ((p[1] & 0x1F) << 8) | p[2]
            afc = (p[3] >> 4) & 3
            if not (p[1] & 0x40) or not (afc & 1):
                continue
            start = 4 + (1 + p[4] if afc == 3 else 0)
            if p[3] & 0xC0 == 0 and p[start:start + 3] == b"\x00\x00\x01":
                pes.add(pid)
        kept = [p for p in packets
                if p[0] == 0x47 and (p[3] & 0xC0) == 0 and (((p[1] & 0x1F) << 8) | p[2]) not in pes
                and (((p[1] & 0x1F) << 8) | p[2]) != 0x1FFF]
        with open(os.path.join(dest, name), "wb") as f:
            f.write(b"".join(kept))
        print("%s: %d of %d packets, PES PIDs dropped: %s" % (name, len(kept), len(packets),
                                                               " ".join("0x%04X" % p for p in sorted(pes))))


if __name__ == "__main__":
    main(sys.argv)
