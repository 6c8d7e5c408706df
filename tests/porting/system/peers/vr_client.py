#!/usr/bin/python3
"""A phone application of the virtual remote, for the tests: it talks to the receiver on
127.0.0.1 (or from another loopback address) and prints what happened, one line per step.

  vr_client.py datagram <port> <text> [source [s]]  send a datagram; "answer <text> <ms>" or
                                                   "no answer" (after s seconds, 10 by default)
  vr_client.py keys <port> <source> <code>...      connect, send each code 150 ms apart, then
                                                   print "closed" when the receiver has closed
                                                   the connection within 10 s, else "open"
  vr_client.py key <port> <code> [source]          send the code on a connection of its own and
                                                   wait until the receiver has read it and closed
  vr_client.py pointer <port> <record>...          the same for each record in turn
  vr_client.py dribble <port> <count> <s>          connect, send count single bytes "x", s seconds
                                                   apart; print "closed" as soon as the receiver
                                                   has closed the connection, "open" when all
                                                   were sent and it had not
  vr_client.py junk <port> <count>                 send count datagrams that are no query, then
                                                   "vr_query_tv" (again every 3 s, as a phone
                                                   application asks again); print the first
                                                   datagram that comes back within 60 s as
                                                   "answer <text> <ms after the first query>",
                                                   or "no answer"
  vr_client.py burst <port> <count>                one sender sends count queries at once, then
                                                   another one; once the other is answered (30 s
                                                   at most) print "first <n> other <m>": the
                                                   answers each got
"""
import socket
import sys
import time


def datagram(port, text, source, wait):
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind((source, 0))
        s.settimeout(wait)
        start = time.monotonic()
        s.sendto(text.encode(), ("127.0.0.1", port))
        try:
            data, _ = s.recvfrom(200)
            print("answer %s %d" % (data.decode(), (time.monotonic() - start) * 1000))
        except socket.timeout:
            print("no answer")


def connect(port, source):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    return s


def keys(port, source, codes):
    with connect(port, source) as s:
        for code in codes:
            try:
                s.send(code.encode())
            except OSError:
                break
            time.sleep(0.15)
        s.settimeout(10.0)
        try:
            print("closed" if s.recv(10) == b"" else "open")
        except socket.timeout:
            print("open")
        except OSError:
            print("closed")


def send_alone(port, text, source="127.0.0.1"):
    """One text on a connection of its own: the receiver reads it before it sees the end and
    closes its side, which ends the wait."""
    with connect(port, source) as s:
        s.send(text.encode())
        s.shutdown(socket.SHUT_WR)
        s.settimeout(30.0)
        try:
            while s.recv(10):
                pass
        except OSError:
            pass


def key(port, code, source):
    send_alone(port, code, source)
    print("sent")


def pointer(port, records):
    for record in records:
        send_alone(port, record)
    print("sent")


def dribble(port, count, interval):
    with connect(port, "127.0.0.1") as s:
        for _ in range(count):
            try:
                s.send(b"x")
            except OSError:
                print("closed")
                return
            time.sleep(interval)
            s.setblocking(False)
            try:
                if s.recv(10) == b"":
                    print("closed")
                    return
            except BlockingIOError:
                pass
            except OSError:
                print("closed")
                return
            s.setblocking(True)
        print("open")


JUNK = [b"x", b"vr_query_tvx", b"VR_QUERY_TV", b"vr_query_t", b"", b"\0vr_query_tv", b"vr_tv_query_rsp 1", b"y" * 99]


def junk(port, count):
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        for n in range(count):
            try:
                s.sendto(JUNK[n % len(JUNK)], ("127.0.0.1", port))
            except OSError:
                pass
        start = time.monotonic()
        while time.monotonic() - start < 60:
            s.sendto(b"vr_query_tv", ("127.0.0.1", port))
            s.settimeout(3.0)
            try:
                data, _ = s.recvfrom(200)
            except socket.timeout:
                continue
            print("answer %s %d" % (data.decode("latin-1"), (time.monotonic() - start) * 1000))
            return
        print("no answer")


def burst(port, count):
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as first, \
            socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as other:
        first.bind(("127.0.0.1", 0))
        other.bind(("127.0.0.1", 0))
        for _ in range(count):
            first.sendto(b"vr_query_tv", ("127.0.0.1", port))
        other.sendto(b"vr_query_tv", ("127.0.0.1", port))
        other.settimeout(30.0)
        answered = 0
        try:
            other.recvfrom(200)
            answered = 1
        except socket.timeout:
            pass
        first.setblocking(False)
        got = 0
        while True:
            try:
                first.recvfrom(200)
                got += 1
            except BlockingIOError:
                break
        print("first %d other %d" % (got, answered))


def main():
    what, port = sys.argv[1], int(sys.argv[2])
    if what == "datagram":
        datagram(port, sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else "127.0.0.1",
                 float(sys.argv[5]) if len(sys.argv) > 5 else 10.0)
    elif what == "key":
        key(port, sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else "127.0.0.1")
    elif what == "keys":
        keys(port, sys.argv[3], sys.argv[4:])
    elif what == "pointer":
        pointer(port, sys.argv[3:])
    elif what == "dribble":
        dribble(port, int(sys.argv[3]), float(sys.argv[4]))
    elif what == "junk":
        junk(port, int(sys.argv[3]))
    elif what == "burst":
        burst(port, int(sys.argv[3]))


if __name__ == "__main__":
    main()
