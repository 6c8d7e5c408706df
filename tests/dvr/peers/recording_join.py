#!/usr/bin/python3
"""Joins the chunk files of a recording folder (chunk-NNNNNN.ts in order) into one transport
stream and, given the recording key as 32 hexadecimal digits, decrypts it with
python3-cryptography: AES-128 ECB over the whole 16-byte blocks from the stream's start, the bytes
after the last whole block left as they are. Prints "bytes=<n>".

    recording_join.py FOLDER OUT [KEY]
"""
import os
import sys

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def main():
    folder, out = sys.argv[1], sys.argv[2]
    joined = bytearray()
    n = 0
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
    with open(out, "wb") as f:
        f.write(joined)
    print("bytes=%d" % len(joined))


if __name__ == "__main__":
    main()
