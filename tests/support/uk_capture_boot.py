#!/usr/bin/env python3
"""Writes the UK capture with the one module of its carousel that its application waits for.

    uk_capture_boot.py CAPTURE.ts FOLDER OUT.ts

The capture (tests/fixtures/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts) is a few seconds of the
broadcast: its carousel on PID 0x1C21 describes 128 modules and carries every block of 49 of them.
Module 137 holds the folder "/c" and in it "boot", the configuration the application "/a" reads
before its first scene; its DII describes it (version 216, deflated, 1,661 bytes, at most 21,518
inflated) but the capture carries no block of it. This writes a module 137 of ours as that DII
describes it: the directory "/c" (object key 0x26, as the service gateway's binding names it) with
one file for each file of FOLDER (its name and bytes; FOLDER must hold "boot"), and a file object
that nothing binds, of random bytes (fixed seed), whose length makes the deflated module exactly
the size the DII gives. The files' content is the caller's: what the broadcaster's "/c" holds is
not in the capture. Its one
block goes in a DDB section (download id 1, as the capture's) on the PID, at the first section
boundary of the PID in the capture; the continuity counters of the PID's later packets move on.
"""
import os
import random
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mheg_carousel import biop_message, directory_message, dsmcc_message, file_message, section  # noqa: E402

PID = 0x1C21
MODULE, VERSION, SIZE, INFLATED_AT_MOST = 137, 216, 1661, 21518
DIRECTORY_KEY, PAD_KEY, FIRST_FILE_KEY = b"\x26", b"\x28", 0x29
CAROUSEL_ID, COMPONENT_TAG, DII_TRANSACTION, TIMEOUT_US = 1, 0x65, 0x81490007, 60000000


def file_ior(key, size):
    location = struct.pack(">IHBBB", CAROUSEL_ID, MODULE, 1, 0, len(key)) + key
    selector = struct.pack(">HII", 1, DII_TRANSACTION, TIMEOUT_US)
    tap = struct.pack(">HHHB", 0, 0x0016, COMPONENT_TAG, len(selector)) + selector
    binder = struct.pack(">B", 1) + tap
    profile = struct.pack(">BB", 0, 2) + struct.pack(">IB", 0x49534F50, len(location)) + location + \
        struct.pack(">IB", 0x49534F40, len(binder)) + binder
    type_id = b"fil\0"
    return struct.pack(">I", len(type_id)) + type_id + struct.pack(">I", 1) + \
        struct.pack(">II", 0x49534F06, len(profile)) + profile


def module_bytes(files):
    """The module's BIOP messages for FILES (name, bytes), deflated to exactly SIZE bytes."""
    keys = [bytes([FIRST_FILE_KEY + i]) for i in range(len(files))]
    head = directory_message(DIRECTORY_KEY, b"dir",
                             [(name, b"fil", file_ior(key, len(data)), len(data)) for (name, data), key in zip(files, keys)])
    for (name, data), key in zip(files, keys):
        head += file_message(key, data)
    rng = random.Random(137)
    pad = bytes(rng.getrandbits(8) for _ in range(SIZE))
    low, high = 0, SIZE
    while low <= high:
        n = (low + high) // 2
        raw = head + file_message(PAD_KEY, pad[:n])
        deflated = zlib.compress(raw, 9)
        if len(deflated) == SIZE and len(raw) <= INFLATED_AT_MOST:
            return deflated
        if len(deflated) < SIZE:
            low = n + 1
        else:
            high = n - 1
    raise SystemExit("no padding gives a module of %d bytes" % SIZE)


def packets_of(sec, counter):
    data = b"\0" + sec
    out = []
    first = True
    while data:
        chunk, data = data[:184], data[184:]
        head = struct.pack(">BHB", 0x47, (0x4000 if first else 0) | PID, 0x10 | counter)
        out.append(head + chunk + b"\xFF" * (184 - len(chunk)))
        counter = (counter + 1) & 0x0F
        first = False
    return out


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], "rb") as f:
        ts = f.read()
    files = []
    for name in sorted(os.listdir(argv[2])):
        with open(os.path.join(argv[2], name), "rb") as f:
            files.append((name.encode(), f.read()))
    if b"boot" not in [name for name, _ in files]:
        raise SystemExit("%s holds no file \"boot\"" % argv[2])
    body = struct.pack(">HBBH", MODULE, VERSION, 0xFF, 0) + module_bytes(files)
    ddb = section(0x3C, MODULE, VERSION, 0, 0, dsmcc_message(0x1003, CAROUSEL_ID, body))
    packets = [ts[i:i + 188] for i in range(0, len(ts) - 187, 188)]
    out = []
    inserted = None
    last_counter = None
    for p in packets:
        pid = ((p[1] & 0x1F) << 8) | p[2]
        if pid == PID:
            starts_clean = (p[1] & 0x40) != 0 and (p[3] & 0x30) == 0x10 and p[4] == 0
            if inserted is None and starts_clean and last_counter is not None:
                ours = packets_of(ddb, (last_counter + 1) & 0x0F)
                out.extend(ours)
                inserted = len(ours)
            if inserted:
                p = p[:3] + bytes([(p[3] & 0xF0) | ((p[3] + inserted) & 0x0F)]) + p[4:]
            last_counter = p[3] & 0x0F
        out.append(p)
    if inserted is None:
        raise SystemExit("no section boundary on PID 0x%X" % PID)
    with open(argv[3], "wb") as f:
        f.write(b"".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
