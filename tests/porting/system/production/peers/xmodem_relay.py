#!/usr/bin/env python3
"""Runs an X-Modem peer program on a serial line and relays its bytes, turning the receiver's
acknowledgement of the first block into a NAK once, as if that ACK had been lost on the line:
the sender then sends the first block again.

usage: xmodem_relay.py <line> <sender bytes of the first block> <program> [arguments...]
"""
import os
import select
import subprocess
import sys
import termios
import tty

ACK, NAK = 0x06, 0x15


def main():
    line_path, first_block = sys.argv[1], int(sys.argv[2])
    line = os.open(line_path, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(line, termios.TCSANOW)
    peer = subprocess.Popen(sys.argv[3:], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
    from_sender = 0
    dropped = False
    while True:
        ready, _, _ = select.select([line, peer.stdout], [], [], 0.2)
        if peer.stdout in ready:
            data = os.read(peer.stdout.fileno(), 4096)
            if not data:
                break
            from_sender += len(data)
            os.write(line, data)
        if line in ready:
            data = bytearray(os.read(line, 4096))
            if not dropped and from_sender >= first_block and ACK in data:
                data[data.index(ACK)] = NAK
                dropped = True
            try:
                peer.stdin.write(bytes(data))
            except BrokenPipeError:
                break
        if peer.poll() is not None and peer.stdout not in ready:
            break
    code = peer.wait()
    sys.exit(code if dropped else 3)


if __name__ == "__main__":
    main()
