#!/usr/bin/env python3
"""A test tool's client of the remote test server on 127.0.0.1 (or the address in KALVIX_SERVER,
from the address in KALVIX_SOURCE when set).

kalvix_client.py talk PORT OUTDIR [--crlf] LINE...
    Sends each line (with LF, or CR LF) and writes what came back for it to OUTDIR/N.reply: the
    lines up to "ACK" or "NACK: ..."; for "grab" the data block (length line and bytes; an empty
    file when the grab sent nothing, found by a "version '1'" sent after it). An empty LINE sends
    the line end alone and expects nothing. A grab's image is written to OUTDIR/N.bmp, and PIL's
    reading of it to OUTDIR/N.size ("width height").
kalvix_client.py refused PORT
    Connects, sends "pid" and expects the server to close the connection without a byte (or to
    refuse the connection).
kalvix_client.py stall PORT OUTFILE
    A client asks for a grab and does not read it; once its first bytes have come (the server is
    sending), a second client waiting behind it sends "pid" and writes its reply to OUTFILE; last
    the first client reads what it got until its connection ends, which must be before the whole
    grab came.
kalvix_client.py leave PORT
    Sends "version '1'" with CR LF, reads its reply, then sends half a line and closes.
kalvix_client.py flood PORT READYFILE COUNT BLOCKS BLOCKSIZE
    Sends "pid", writes READYFILE once answered, then sends COUNT "listkeys" lines and reads until
    COUNT acknowledgements and BLOCKS lines "<<" + BLOCKSIZE "A" + ">>" (sent by another thread of
    the receiver) have come; any other line, or a block cut short, fails.
"""
import os
import select
import socket
import sys

TIMEOUT = 120


def connect(port, receive_buffer=0):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.settimeout(TIMEOUT)
    if receive_buffer:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    if os.environ.get("KALVIX_SOURCE"):
        sock.bind((os.environ["KALVIX_SOURCE"], 0))
    try:
        sock.connect((os.environ.get("KALVIX_SERVER", "127.0.0.1"), port))
    except OSError:
        sock.close()
        raise
    return sock, sock.makefile("rb")


def read_reply(stream):
    out = bytearray()
    while True:
        line = stream.readline()
        if not line:
            return out
        out += line
        if line.startswith(b"ACK") or line.startswith(b"NACK: "):
            return out


def talk(port, outdir, args):
    end = b"\n"
    if args and args[0] == "--crlf":
        end = b"\r\n"
        args = args[1:]
    os.makedirs(outdir, exist_ok=True)
    sock, stream = connect(port)
    for index, line in enumerate(args):
        sock.sendall(line.encode("latin-1") + end)
        out = bytearray()
        if line == "":
            pass
        elif line.startswith("grab"):
            sock.sendall(b"version '1'" + end)
            head = stream.readline()
            if head.rstrip(b"\r\n") != b"ACK":
                out += head
                size = int(head.strip())
                image = stream.read(size)
                out += image
                read_reply(stream)  # the version's ACK
                path = os.path.join(outdir, "%d.bmp" % index)
                with open(path, "wb") as f:
                    f.write(image)
                from PIL import Image
                with Image.open(path) as picture:
                    picture.load()
                    with open(os.path.join(outdir, "%d.size" % index), "w") as f:
                        f.write("%d %d" % picture.size)
        else:
            out += read_reply(stream)
        with open(os.path.join(outdir, "%d.reply" % index), "wb") as f:
            f.write(out)
    sock.close()
    return 0


def refused(port):
    try:
        sock, stream = connect(port)
    except ConnectionRefusedError:
        return 0
    try:
        sock.sendall(b"pid\n")
    except OSError:
        return 0
    try:
        data = stream.read()
    except OSError:
        return 0
    if data:
        print("refused client got %r" % data[:80])
        return 1
    return 0


def flood(port, ready, count, blocks, size):
    sock, stream = connect(port)
    sock.sendall(b"pid\n")
    read_reply(stream)
    with open(ready, "w") as f:
        f.write("ready")
    sock.sendall(b"listkeys\n" * count)
    block = b"<<" + b"A" * size + b">>\n"
    acks = seen = 0
    while acks < count or seen < blocks:
        line = stream.readline()
        if not line:
            print("closed after %d acks and %d blocks" % (acks, seen))
            return 1
        if line == b"ACK\n":
            acks += 1
        elif line == block:
            seen += 1
        elif not (line.startswith(b"INFO: ") and b"<" not in line and b"A" * 20 not in line):
            print("a mixed line: %r" % line[:120])
            return 1
    return 0


def stall(port, outfile):
    first, first_stream = connect(port, receive_buffer=4096)
    first.sendall(b"grab '0'\n")
    # The grab's bytes begin to come: the server is in the middle of sending them.
    select.select([first], [], [], TIMEOUT)
    second, second_stream = connect(port)
    second.sendall(b"pid\n")
    reply = read_reply(second_stream)
    with open(outfile, "wb") as f:
        f.write(reply)
    head = first_stream.readline()
    got = 0
    try:
        while True:
            data = first_stream.read(65536)
            if not data:
                break
            got += len(data)
    except OSError:
        pass
    size = int(head.strip() or b"0")
    print("the first client got %d of %d bytes" % (got, size))
    return 0 if got < size else 1


def leave(port):
    sock, stream = connect(port)
    sock.sendall(b"version '1'\r\n")
    read_reply(stream)
    sock.sendall(b"key 're")
    sock.close()
    return 0


def main():
    mode = sys.argv[1]
    port = int(sys.argv[2])
    if mode == "talk":
        return talk(port, sys.argv[3], sys.argv[4:])
    if mode == "refused":
        return refused(port)
    if mode == "flood":
        return flood(port, sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]))
    if mode == "stall":
        return stall(port, sys.argv[3])
    if mode == "leave":
        return leave(port)
    return 2


if __name__ == "__main__":
    sys.exit(main())
