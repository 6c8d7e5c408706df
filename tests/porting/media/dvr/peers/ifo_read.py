#!/usr/bin/python3
"""Reads a recording's information file with crcmod as the independent CRC: prints "crc=ok" or
"crc=bad", then each field as name=value (numbers in decimal).

    ifo_read.py FILE
"""
import struct
import sys

import crcmod.predefined


def main(argv):
    data = open(argv[1], "rb").read()
    if len(data) != 188:
        print("size=%d" % len(data))
        return
    crc = crcmod.predefined.mkCrcFun("crc-32-mpeg")
    stored = struct.unpack(">I", data[184:188])[0]
    print("crc=%s" % ("ok" if crc(data[5:184]) == stored else "bad"))
    print("sync=%d" % data[0])
    print("ff1=%d" % (data[1:5] == b"\xff" * 4))
    print("tag=%s" % data[5:7].decode("latin-1"))
    print("zero7=%d" % (data[7:10] == b"\x00" * 3))
    size, duration, video, audio, pcr = struct.unpack(">IIHHH", data[10:24])
    print("size=%d" % size)
    print("duration=%d" % duration)
    print("video=%d" % video)
    print("audio=%d" % audio)
    print("pcr=%d" % pcr)
    print("vcodec=%d" % data[24])
    print("acodec=%d" % data[25])
    print("analogue=%d" % data[26])
    print("spdif=%d" % data[27])
    print("hdmi=%d" % data[28])
    print("byte29=%d" % data[29])
    print("byte30=%d" % data[30])
    print("ff31=%d" % (data[31:184] == b"\xff" * 153))


if __name__ == "__main__":
    main(sys.argv)
