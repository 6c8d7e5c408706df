#!/usr/bin/python3
"""Writes the whole PES packets of one PID of a transport stream, back to back, as an independent
walk of the file reads them: a PES starts at a packet with payload_unit_start_indicator set and
ends at its PES_packet_length; a continuity-counter jump, or a new start, drops an unfinished one.

    pes_walk.py STREAM PID OUTPUT
"""
import sys


def main(argv):
    data = open(argv[1], "rb").read()
    pid_wanted = int(argv[2], 0)
    out = bytearray()
    pes = None
    last_cc = None
    for at in range(0, len(data) - 187, 188):
        packet = data[at:at + 188]
        if packet[0] != 0x47:
            continue
        pid = ((packet[1] & 0x1F) << 8) | packet[2]
        if pid != pid_wanted or packet[1] & 0x80 or packet[3] & 0xC0:
            continue
        control = (packet[3] >> 4) & 3
        if not control & 1:
            continue
        offset = 4
        if control & 2:
            offset = 5 + packet[4]
        cc = packet[3] & 0x0F
        if last_cc is not None and cc != (last_cc + 1) & 0x0F:
            pes = None
        last_cc = cc
        if packet[1] & 0x40:
            pes = bytearray()
        if pes is None:
            continue
        pes += packet[offset:]
        if len(pes) >= 6:
            length = (pes[4] << 8) | pes[5]
            if length and len(pes) >= 6 + length:
                out += pes[:6 + length]
                pes = None
    open(argv[3], "wb").write(out)


if __name__ == "__main__":
    main(sys.argv)
