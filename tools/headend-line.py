#!/usr/bin/python3
"""Proposes a headend line (docs/simulated-platform.md) for a transport-stream capture, such as a
recording from a DVB stick, so that it goes on air in the simulated broadcast in one step:

    tools/headend-line.py [--headend DIR/headend.txt] [--system T|T2|C|S|S2] [--frequency kHz] DIR/capture.ts \\
        >> DIR/headend.txt

The delivery system, frequency and the rest of the tuning come from the capture's own NIT (network
information table, actual network): the delivery descriptor of the transport stream its PAT names.
A capture without one (or without its stream in it) is put on a terrestrial UHF channel (DVB-T,
8 MHz): the first of channels 21 to 68 that the headend given with --headend does not use yet.
--system and --frequency replace what the NIT says. The file is named as the headend finds it:
relative to the headend's folder when it lies in it, else by its absolute path.
Exits 1, with the reason on standard error, when the file is no transport stream."""
import argparse
import os
import sys

PACKET = 188


def sections(data, wanted_pids):
    """Yields (pid, section bytes) of the whole sections on the PIDs, reassembled from packets."""
    open_sections = {}
    for at in range(0, len(data) - PACKET + 1, PACKET):
        packet = data[at:at + PACKET]
        if packet[0] != 0x47:
            continue
        pid = ((packet[1] & 0x1F) << 8) | packet[2]
        if pid not in wanted_pids or packet[1] & 0x80:
            continue
        control = (packet[3] >> 4) & 3
        if not control & 1:
            continue
        payload = packet[4:]
        if control == 3:
            payload = payload[1 + packet[4]:] if packet[4] < 183 else b""
        if packet[1] & 0x40:
            if not payload:
                continue
            pointer = payload[0]
            rest = payload[1:]
            if pid in open_sections:
                open_sections[pid] += rest[:pointer]
                yield from complete(open_sections, pid)
            open_sections[pid] = bytearray(rest[pointer:])
            yield from complete(open_sections, pid)
        elif pid in open_sections:
            open_sections[pid] += payload
            yield from complete(open_sections, pid)


def complete(open_sections, pid):
    buffer = open_sections[pid]
    while len(buffer) >= 3 and buffer[0] != 0xFF:
        length = 3 + (((buffer[1] & 0x0F) << 8) | buffer[2])
        if len(buffer) < length:
            return
        yield pid, bytes(buffer[:length])
        buffer = buffer[length:]
    open_sections[pid] = buffer if buffer and buffer[0] != 0xFF else bytearray()
    if not open_sections[pid]:
        del open_sections[pid]


def bcd(data):
    return int("".join("%02x" % b for b in data))


def descriptors(data):
    at = 0
    while at + 2 <= len(data):
        tag, length = data[at], data[at + 1]
        yield tag, data[at + 2:at + 2 + length]
        at += 2 + length


def delivery(body):
    """The headend fields of a delivery descriptor loop: (system, kHz, key=value list) or None."""
    for tag, d in descriptors(body):
        if tag == 0x5A and len(d) >= 11:  # terrestrial
            khz = int.from_bytes(d[0:4], "big") // 100
            bandwidth = {0: 8, 1: 7, 2: 6, 3: 5}.get(d[4] >> 5, 8)
            return "T", khz, ["bandwidth=%d" % bandwidth]
        if tag == 0x43 and len(d) >= 11:  # satellite
            khz = bcd(d[0:4]) * 10
            position = bcd(d[4:6])
            east = d[6] & 0x80
            polarisation = "HVLR"[(d[6] >> 5) & 3]
            s2 = d[6] & 0x04
            symbolrate = bcd(d[7:11]) // 100  # seven digits of 100 S/s, then the inner code rate
            fields = ["symbolrate=%d" % symbolrate, "polarisation=" + polarisation,
                      "position=%d.%d%s" % (position // 10, position % 10, "E" if east else "W")]
            if s2:
                fields.append("modulation=" + {1: "qpsk", 2: "8psk"}.get(d[6] & 3, "8psk"))
            return ("S2" if s2 else "S"), khz, fields
        if tag == 0x44 and len(d) >= 11:  # cable
            khz = bcd(d[0:4]) // 10
            constellation = {1: "16qam", 2: "32qam", 3: "64qam", 4: "128qam", 5: "256qam"}.get(d[6], "64qam")
            symbolrate = bcd(d[7:11]) // 100
            return "C", khz, ["symbolrate=%d" % symbolrate, "constellation=" + constellation]
        if tag == 0x7F and len(d) >= 2 and d[0] == 0x04:  # T2 delivery, with its first cell's frequency
            plp = d[1]
            bandwidth, khz = 8, 0
            if len(d) >= 6:
                bandwidth = {0: 8, 1: 7, 2: 6, 3: 5}.get((d[4] >> 2) & 0x0F, 8)
                tfs = d[5] & 0x01
                frequency = d[9:13] if tfs else d[8:12]
                if len(frequency) == 4:
                    khz = int.from_bytes(frequency, "big") // 100
            return "T2", khz, ["bandwidth=%d" % bandwidth, "plp=%d" % plp]
    return None


# The frequencies, in kHz, a delivery system's receivers tune to; a NIT that names another (0xFFFFFFFF
# for "unknown" is seen on air) names none.
RANGES = {"T": [(47000, 862000)], "T2": [(47000, 862000)], "C": [(47000, 1002000)],
          "S": [(3400000, 4200000), (10700000, 12750000)], "S2": [(3400000, 4200000), (10700000, 12750000)]}


nit_seen = False


def plausible(system, khz):
    return any(low <= khz <= high for low, high in RANGES[system])


def tuning_of(data):
    """The transport stream id of the PAT and the delivery of that stream in the NIT actual."""
    tsid = None
    found = None
    global nit_seen
    for pid, section in sections(data, {0x00, 0x10}):
        if pid == 0x00 and section[0] == 0x00 and tsid is None and len(section) >= 8:
            tsid = (section[3] << 8) | section[4]
        elif pid == 0x10 and section[0] == 0x40 and len(section) >= 12:
            nit_seen = True
            network_length = ((section[8] & 0x0F) << 8) | section[9]
            at = 10 + network_length
            loop_length = ((section[at] & 0x0F) << 8) | section[at + 1]
            at += 2
            end = min(at + loop_length, len(section) - 4)
            while at + 6 <= end:
                stream = (section[at] << 8) | section[at + 1]
                length = ((section[at + 4] & 0x0F) << 8) | section[at + 5]
                body = section[at + 6:at + 6 + length]
                at += 6 + length
                proposal = delivery(body)
                if proposal is None or not plausible(proposal[0], proposal[1]):
                    continue
                if found is None or stream == tsid:
                    found = (stream, proposal)
        if tsid is not None and found is not None and found[0] == tsid:
            break
    if found is not None and tsid is not None and found[0] != tsid:
        found = None
    return tsid, found[1] if found else None


def used_frequencies(headend):
    used = set()
    if headend and os.path.exists(headend):
        with open(headend, encoding="utf-8", errors="replace") as f:
            for line in f:
                words = line.split("#", 1)[0].split()
                if len(words) >= 2 and words[0] in ("T", "T2", "C", "S", "S2") and words[1].isdigit():
                    used.add(int(words[1]))
    return used


def free_uhf_channel(used):
    for channel in range(21, 69):
        khz = 306000 + 8000 * channel
        if all(abs(khz - u) > 4000 for u in used):
            return khz
    return None


def main():
    parser = argparse.ArgumentParser(description="Proposes a headend line for a transport-stream capture.")
    parser.add_argument("capture")
    parser.add_argument("--headend", help="the headend.txt the line is for: its folder and its frequencies")
    parser.add_argument("--system", choices=["T", "T2", "C", "S", "S2"])
    parser.add_argument("--frequency", type=int, help="kHz")
    args = parser.parse_args()
    try:
        with open(args.capture, "rb") as f:
            data = f.read()
    except OSError as error:
        print("headend-line: %s: %s" % (args.capture, error.strerror), file=sys.stderr)
        return 1
    if len(data) < PACKET or data[0] != 0x47 or (len(data) >= 2 * PACKET and data[PACKET] != 0x47):
        print("headend-line: %s is no transport stream of 188-byte packets" % args.capture, file=sys.stderr)
        return 1
    tsid, proposal = tuning_of(data)
    comment = "from its NIT" if proposal else (
        "its NIT gives no delivery for it" if nit_seen else "no NIT") + ": a free UHF channel"
    if proposal is None:
        khz = free_uhf_channel(used_frequencies(args.headend))
        if khz is None:
            print("headend-line: every UHF channel of the headend is taken: give --frequency", file=sys.stderr)
            return 1
        proposal = ("T", khz, ["bandwidth=8"])
    system, khz, fields = proposal
    if args.system:
        system = args.system
    if args.frequency:
        khz = args.frequency
    path = os.path.abspath(args.capture)
    if args.headend:
        folder = os.path.dirname(os.path.abspath(args.headend))
        if os.path.dirname(path) == folder:
            path = os.path.basename(path)
    if any(c.isspace() or c == "#" for c in path):
        print("headend-line: the headend cannot name a file whose path holds a space or '#': %s" % path, file=sys.stderr)
        return 1
    stream = "transport stream %d, " % tsid if tsid is not None else ""
    print("%-3s %-8d %s file=%s   # %s%s" % (system, khz, " ".join(fields), path, stream, comment))
    return 0


if __name__ == "__main__":
    sys.exit(main())
