#!/usr/bin/python3
"""Joins the chunk files of a recording folder (chunk-NNNNNN.ts in order, from the first one
present) into one transport stream and, given the recording key as 32 hexadecimal digits,
decrypts it with python3-cryptography: AES-128 ECB over the whole 16-byte blocks from the first
chunk's start, the bytes after the last whole block left as they are. When the navigation index
beside the folder (FOLDER.rec.nav) moves the recording's start past the first chunk's start (a
crop, a time-shift kept), the bytes before it are left out. Prints "bytes=<n>".

    recording_join.py FOLDER OUT [KEY]
"""
import os
import re
import struct
import sys

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def main():
    folder, out = sys.argv[1], sys.argv[2]
    numbers = sorted(int(m.group(1)) for m in (re.fullmatch(r"chunk-(\d{6})\.ts", name) for name in os.listdir(folder)) if m)
    joined = bytearray()
    first = numbers[0] if numbers else 0
    n = first
    while True:
        path = os.path.join(folder, "chunk-%06d.ts" % n)
        if not os.path.exists(path):
            break
        with open(path, "rb") as f:
            joined += f.read()
        n += 1
    if len(sys.argv) > 3:
        decryptor = Cipher(algorithms.AES(bytes.fromhex(sys.argv[3])), modes.ECB()).decryptor()
        whole = len(joined) // 16 * 16
        joined = bytearray(decryptor.update(bytes(joined[:whole])) + decryptor.finalize()) + joined[whole:]
    index = folder.rstrip("/") + ".rec.nav"
    if os.path.exists(index):
        with open(index, "rb") as f:
            header = f.read(32)
        if len(header) == 32 and header[:4] == b"QNAV":
            chunk_bytes, start = struct.unpack_from("<QQ", header, 16)
            skip = start - first * chunk_bytes
            if chunk_bytes and skip > 0:
                joined = joined[skip:]
    with open(out, "wb") as f:
        f.write(joined)
    print("bytes=%d" % len(joined))


if __name__ == "__main__":
    main()
