#!/usr/bin/python3
"""A network remote application on 127.0.0.x, for the socket manager's tests.

  remote_app.py datagram PORT TEXT SOURCE WAIT
      sends TEXT as one UDP datagram from SOURCE to 127.0.0.1:PORT and prints
      "answer <text>" for the answer, or "no answer" after WAIT seconds.
  remote_app.py exchange PORT TEXT SOURCE
      connects from SOURCE to 127.0.0.1:PORT over TCP, sends TEXT (unless it is "-"),
      and prints "got <text>" with what the box sent before closing ("got " when nothing),
      or "refused" when the connection cannot be made.
"""
import socket
import sys


def datagram(port, text, source, wait):
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind((source, 0))
        s.settimeout(float(wait))
        s.sendto(text.encode(), ("127.0.0.1", port))
        try:
            answer, _ = s.recvfrom(1024)
            print("answer " + answer.decode(errors="replace"))
        except socket.timeout:
            print("no answer")


def exchange(port, text, source):
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=10, source_address=(source, 0))
    except OSError:
        print("refused")
        return
    with s:
        if text != "-":
            s.sendall(text.encode().decode("unicode_escape").encode("latin-1"))
        received = b""
        try:
            while True:
                chunk = s.recv(1024)
                if not chunk:
                    break
                received += chunk
        except (socket.timeout, ConnectionResetError):
            pass
        print("got " + received.decode(errors="replace"))


def main():
    mode = sys.argv[1]
    if mode == "datagram":
        datagram(int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5])
    elif mode == "exchange":
        exchange(int(sys.argv[2]), sys.argv[3], sys.argv[4])


if __name__ == "__main__":
    main()
