#!/usr/bin/env python3
"""Reads the stored reminders (table 6 of the data store) from value files, independently of the
receiver's code.

usage: read_reminders.py <folder>

The folder holds "header.bin" (key 0xFFFFFFFF) and "<n>.bin" for the records. Words are
little-endian. Prints the header, then one line per record the header counts.
"""
import os
import struct
import sys


def value(folder, name):
    with open(os.path.join(folder, name + ".bin"), "rb") as f:
        return f.read()


def text(raw):
    return raw.split(b"\0", 1)[0].decode("utf-8")


def main():
    folder = sys.argv[1]
    header = value(folder, "header")
    marker, count, next_id = struct.unpack("<HIi", header[:10])
    print("marker %d count %d next %d size %d" % (marker, count, next_id, len(header)))
    for key in range(count):
        raw = value(folder, str(key))
        (rid, handle, start, end, sched_start, sched_end, flags, booking_value, state, event_id, ignore, actual, priority, reserved,
         frequency, shown, conflict, genre, byte1, byte2, style) = struct.unpack("<iiIIIIIiiiBBBBiiihBBi", raw[:64])
        kind = struct.unpack_from("<I", raw, 64)[0]
        guidance = text(raw[68:296])
        zeros = raw[296:424] == bytes(128) and reserved == 0
        name = text(raw[424:488])
        description = text(raw[488:744])
        print("%d size %d id %d service %d times %d %d %d %d flags %d value %d state %d event %d ignore %d actual %d priority %d "
              "frequency %d shown %d class %d genre %d bytes %d %d style %d guidance %d '%s' zeros %d name '%s' description '%s'"
              % (key, len(raw), rid, handle, start, end, sched_start, sched_end, flags, booking_value, state, event_id, ignore,
                 actual, priority, frequency, shown, conflict, genre, byte1, byte2, style, kind, guidance, zeros, name, description))


if __name__ == "__main__":
    main()
