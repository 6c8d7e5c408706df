#!/usr/bin/env python3
"""Cuts the DVB subtitle fixtures of tests/fixtures/subtitles/ from full captures.

    cut-subtitle-fixtures.py [--standard-order] CAPTURE PID DEST_BASE

Writes DEST_BASE.ts, the transport packets of the PID unchanged and in order (ffmpeg reads
them as a dvb_subtitle stream), and DEST_BASE.pes, the PES packets of the PID reassembled from
those packets and written back to back (the input of the decoder's PES parser). A PES still
open at the end of the capture is dropped. Run once when fixtures are added.

--standard-order puts the segments of each PES of DEST_BASE.pes in the order of EN 300 743
(display definition, page composition, region compositions, CLUT definitions, objects, the
rest): ffmpeg's encoder writes CLUT definitions before region compositions, and a receiver that
keeps the standard's order drops region compositions that follow a CLUT definition.
"""
import sys


RANK = {0x14: 0, 0x10: 1, 0x11: 2, 0x12: 3, 0x13: 4}


def standard_order(packet):
    header = 9 + packet[8] + 2
    at, segments = header, []
    while at + 6 <= len(packet) and packet[at] == 0x0F:
        length = (packet[at + 4] << 8) | packet[at + 5]
        segments.append(packet[at:at + 6 + length])
        at += 6 + length
    segments.sort(key=lambda s: RANK.get(s[1], 5))  # stable: same kinds keep their order
    return packet[:header] + b"".join(segments) + packet[at:]


def main(argv):
    reorder = len(argv) > 1 and argv[1] == "--standard-order"
    if reorder:
        argv = argv[:1] + argv[2:]
    if len(argv) != 4:
        sys.exit(__doc__)
    data = open(argv[1], "rb").read()
    pid = int(argv[2], 0)
    packets = [data[i:i + 188] for i in range(0, len(data) - 187, 188)]
    kept = [p for p in packets if p[0] == 0x47 and (((p[1] & 0x1F) << 8) | p[2]) == pid]
    pes, current = [], None
    for p in kept:
        afc = (p[3] >> 4) & 3
        if not afc & 1:
            continue
        start = 4 + (1 + p[4] if afc == 3 else 0)
        if p[1] & 0x40:
            if current:
                pes.append(bytes(current))
            current = bytearray(p[start:])
        elif current is not None:
            current += p[start:]
    if current:
        pes.append(bytes(current))
    # A PES packet's own length cuts the stuffing of its last transport packet.
    out = [packet[:6 + ((packet[4] << 8) | packet[5])] for packet in pes if len(packet) >= 6]
    if reorder:
        out = [standard_order(packet) for packet in out]
    open(argv[3] + ".ts", "wb").write(b"".join(kept))
    open(argv[3] + ".pes", "wb").write(b"".join(out))
    print("%s: %d packets, %d PES of PID 0x%04X" % (argv[3], len(kept), len(out), pid))


if __name__ == "__main__":
    main(sys.argv)
