#!/usr/bin/env python3
"""Scrambles one PID of a transport stream the way an interaction-channel stream's server does:
each packet's payload (after its adaptation field) through AES-128 in counter mode, the IV as the
first counter block afresh in every packet, the transport scrambling control set to 2 (the even
key) or 3 (the odd key).

    scramble_ts.py IN OUT PID KEY_HEX IV_HEX CONTROL
"""
import sys

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def scramble(data, pid, key, iv, control):
    out = bytearray(data)
    for at in range(0, len(out) - 187, 188):
        packet = out[at:at + 188]
        if packet[0] != 0x47 or ((packet[1] & 0x1F) << 8 | packet[2]) != pid:
            continue
        field = (packet[3] >> 4) & 3
        if not field & 1:
            continue  # no payload
        start = 4 + (1 + packet[4] if field & 2 else 0)
        if start >= 188:
            continue
        encryptor = Cipher(algorithms.AES(key), modes.CTR(iv)).encryptor()
        packet[start:] = encryptor.update(bytes(packet[start:])) + encryptor.finalize()
        packet[3] = (packet[3] & 0x3F) | (control << 6)
        out[at:at + 188] = packet
    return bytes(out)


def main():
    source, target, pid, key, iv, control = sys.argv[1:7]
    with open(source, 'rb') as f:
        data = f.read()
    with open(target, 'wb') as f:
        f.write(scramble(data, int(pid, 0), bytes.fromhex(key), bytes.fromhex(iv), int(control)))


if __name__ == '__main__':
    main()
