#!/usr/bin/env python3
"""Reads the scan stores of the data store from value files, independently of the receiver's code.

usage: read_scan_stores.py <folder> <table>  (table 15, 2, 14 or 7)

The folder holds one file per value of the table: "header.bin" for key 0xFFFFFFFF and "<key>.bin"
for the records 0, 1, ... Words are little-endian. Prints one line for the header and one per
record it counts.
"""
import os
import struct
import sys


def value(folder, name):
    with open(os.path.join(folder, name + ".bin"), "rb") as f:
        return f.read()


def read_network_changes(folder):
    """Table 7: key 1 the last scan time, key 2 the 100 tracker records of 48 bytes, key i + 3 the
    message of tracker i (264 bytes). Prints the last scan time, then each record in use with its
    message."""
    if os.path.exists(os.path.join(folder, "1.bin")):
        print("last scan %d" % struct.unpack("<I", value(folder, "1"))[0])
    records = value(folder, "2")
    print("records %d" % len(records))
    for i in range(100):
        (kind, scan, start, message_id, change_id, version, invariant, tsid, onid, priority, network,
         state) = struct.unpack_from("<iIIiiiB3xiiIii", records, i * 48)
        if change_id == -1:
            continue
        line = "%d type %d scan %d start %d message %d change %d version %d invariant %d ts %d on %d priority %d network %d state %d" % (
            i, kind, scan, start, message_id, change_id, version, invariant, tsid, onid, priority, network, state)
        name = str(i + 3)
        if os.path.exists(os.path.join(folder, name + ".bin")):
            raw = value(folder, name)
            mid, net, length = struct.unpack_from("<iiI", raw, 0)
            line += " | %d bytes: %d %d %d '%s'" % (len(raw), mid, net, length, raw[12:12 + length].decode("utf-8"))
        print(line)


def main():
    folder, table = sys.argv[1], int(sys.argv[2])
    if table == 7:
        read_network_changes(folder)
        return
    header = value(folder, "header")
    if table == 15:
        (count,) = struct.unpack_from("<I", header, 0)
        print("count %d" % count)
        for key in range(count):
            frequency, alternative = struct.unpack("<ii", value(folder, str(key)))
            print("%d %d %d" % (key, frequency, alternative))
    elif table == 2:
        zero, version, country, band1, band2, count = struct.unpack("<IIIBBI", header[:18])
        print("zero %d version %d country %d bands %d %d count %d" % (zero, version, country, band1, band2, count))
        for key in range(count):
            fields = struct.unpack("<IiI14BH", value(folder, str(key)))
            print("%d " % key + " ".join(str(x) for x in fields))
    elif table == 14:
        zero, fmt, count = struct.unpack("<III", header[:12])
        print("zero %d format %d count %d" % (zero, fmt, count))
        for key in range(count):
            network, version, kind = struct.unpack("<IIi", value(folder, str(key)))
            print("%d %d %d %d" % (key, network, version, kind))
    else:
        sys.exit("unknown table %d" % table)


if __name__ == "__main__":
    main()
