#!/usr/bin/python3
"""A factory station of the pairing-data protocol on a serial line (python3-serial).

Usage: pairing_station.py <serial device> <file for the key bytes sent>

It takes one step at a time from its standard input and answers "ok" or "fail <why>" on its
standard output once the step is over, so that the test can wait until the receiver listens
again before it sends the next step. Steps (blank-separated words):
  line <text> <reply>          send the text; <reply> the answer expected, "-" for none
  barcode <digits> <good|bad> <reply>
                               "#*barcode <digits> <CRC-32 of the digit values>", bad: a wrong CRC
  keys <N> <good|bad|short> <reply>
                               N bytes: N-4 key bytes and their big-endian CRC-32 (zlib.crc32);
                               bad: a wrong CRC; short: half the block, then silence
In texts "\\r" and "\\n" stand for CR and LF and "~" for a blank.
"""
import os
import sys
import zlib

import serial


def unescape(text):
    return text.replace("~", " ").replace("\\r", "\r").replace("\\n", "\n").encode("latin-1")


def main():
    port = serial.Serial(sys.argv[1], 115200, timeout=120)
    keys_file = sys.argv[2]
    for step in sys.stdin:
        words = step.split()
        if not words:
            continue
        kind, reply = words[0], words[-1]
        if kind == "line":
            data = unescape(words[1])
        elif kind == "barcode":
            digits = words[1]
            crc = zlib.crc32(bytes(int(d) for d in digits))
            if words[2] == "bad":
                crc ^= 1
            data = ("#*barcode %s %08x\r\n" % (digits, crc)).encode()
        elif kind == "keys":
            length = int(words[1])
            key_bytes = os.urandom(length - 4)
            crc = zlib.crc32(key_bytes)
            if words[2] == "bad":
                crc ^= 0x80000000
            data = key_bytes + crc.to_bytes(4, "big")
            if words[2] == "short":
                data = data[: length // 2]
            with open(keys_file, "wb") as sent:
                sent.write(key_bytes)
        else:
            print("fail unknown step " + kind, flush=True)
            continue
        port.write(data)
        port.flush()
        if reply != "-":
            expected = unescape(reply)
            got = port.read(len(expected))
            if got != expected:
                print("fail %r: got %r, expected %r" % (step.strip(), got, expected), flush=True)
                continue
        print("ok", flush=True)


if __name__ == "__main__":
    main()
