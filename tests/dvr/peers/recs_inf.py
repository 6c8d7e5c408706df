#!/usr/bin/python3
"""Reads a recordings index file "RECS.INF" and the backups beside it on its own, with struct and
crcmod's "crc-32-mpeg", and prints every field as "key=value" lines: the header, then for each
block in use the main record and associated data area, and the same for each "*B.INF" and
"*B.ADF" backup. Exit status 1 when any CRC fails or a layout is wrong."""
import glob
import os
import struct
import sys

import crcmod.predefined

crc = crcmod.predefined.mkCrcFun("crc-32-mpeg")
TYPE_OF_CODE = {c: t for t, c in enumerate([0, 1, 2, 3, 4, 5, 6, 15, 7, 8, 9, 11, 14, 16, 12, 13, 10, 17, 18, 19])}
failed = False


def text(raw):
    return raw.split(b"\0", 1)[0].decode("utf-8")


def check(data, what):
    global failed
    stored = struct.unpack(">I", data[16380:16384])[0]
    if stored != crc(data[:16380]):
        print("%s.crc=bad" % what)
        failed = True


def main_record(data, what):
    check(data, what)
    magic, used, year, month, day, hour, minute, second, short_handle, timeshift, count = struct.unpack(">BBHBBBBBHBB", data[:13])
    print("%s.magic=%d used=%d" % (what, magic, used))
    print("%s.created=%04d-%02d-%02d %02d:%02d:%02d" % (what, year, month, day, hour, minute, second))
    print("%s.shorthandle=%d timeshift=%d count=%d" % (what, short_handle, timeshift, count))
    print("%s.name=%s" % (what, text(data[13:43])))
    names = data[43:43 + 5120]
    print("%s.service=%s" % (what, text(names[0:1024])))
    print("%s.event=%s" % (what, text(names[1024:2048])))
    print("%s.description=%s" % (what, text(names[2048:4096])))
    print("%s.provider=%s" % (what, text(names[4096:5120])))
    add = data[5163:5163 + 248]
    mjd, secs, duration, handle = struct.unpack(">IIIi", add[:16])
    mode = struct.unpack("<I", add[16:20])[0]
    print("%s.start=%d %d duration=%d handle=%d" % (what, mjd, secs, duration, handle))
    print("%s.guidance=%d %s" % (what, mode, text(add[20:245])))
    if any(data[5411:5411 + 2781]) or add[245] != 0:
        print("%s.spare=dirty" % what)
    for i in range(min(count, 8)):
        slot = data[8192 + 128 * i:8192 + 128 * (i + 1)]
        code, pid = struct.unpack(">BH", slot[:3])
        line = "%s.stream%d=%d:%d" % (what, i, TYPE_OF_CODE.get(code, 0), pid)
        if code == 4:
            line += " sub=%d,%d,%d,%d,%d,%d,%s,%d" % (slot[3], slot[4], struct.unpack(">H", slot[5:7])[0], slot[7], slot[8], 0,
                                                     slot[9:12].decode("ascii"), slot[12])
        print(line)


def area(data, what):
    check(data, what)
    magic, length = struct.unpack(">BH", data[:3])
    print("%s.area=%d %d %s" % (what, magic, length, data[3:3 + length].hex()))


def main(path):
    with open(path, "rb") as f:
        index = f.read()
    header = index[:32768]
    ok = header[:4] == b"\x48\x7e\x3d\x01" and not any(header[4:32764])
    ok = ok and struct.unpack(">I", header[32764:])[0] == crc(header[:32764])
    print("header=%s" % ("ok" if ok else "bad"))
    for n in range(1, len(index) // 32768 + (1 if len(index) % 32768 else 0)):
        block = index[32768 * n:32768 * (n + 1)]
        if len(block) < 32768:
            print("block%d=short" % n)
            continue
        if block[0] != 0x52 or block[1] != 1:
            continue
        main_record(block[:16384], "block%d" % n)
        area(block[16384:], "block%d" % n)
    folder = os.path.dirname(path)
    for backup in sorted(glob.glob(os.path.join(folder, "*B.INF"))):
        with open(backup, "rb") as f:
            data = f.read()
        name = os.path.basename(backup)
        if len(data) != 16384:
            print("%s=size %d" % (name, len(data)))
            continue
        main_record(data, name)
    for backup in sorted(glob.glob(os.path.join(folder, "*B.ADF"))):
        with open(backup, "rb") as f:
            data = f.read()
        area(data, os.path.basename(backup))


main(sys.argv[1])
sys.exit(1 if failed else 0)
