#!/usr/bin/python3
"""A scripted name server for the relay's tests, on UDP port 53 of one address.

usage: upstream.py ADDRESS TAG ANSWER

It prints "ready" once bound, then one line for each datagram it receives:
    query id=<id> name=<name> type=<type> length=<bytes> port=<sender's port>
(or "datagram length=<bytes>" when it is no DNS message), and answers:
- h.test (A, AAAA, MX) and big.test (TXT, 3,000 bytes): the same records as the dnsmasq peer;
- echo.* names: the datagram itself with its reply flag set, whole;
- hold-* names: nothing until a line "release <name>" on standard input, then the usual answer
  to each held query of that name;
- any other name: A ANSWER, or TXT "<TAG> <name>".
Queries carrying EDNS get an EDNS record with a 4,096-byte payload size in the reply.
It ends when standard input closes.
"""
import selectors
import socket
import sys

from dnslib import AAAA, A, DNSRecord, EDNS0, MX, QTYPE, RR, TXT

ADDRESS, TAG, ANSWER = sys.argv[1], sys.argv[2], sys.argv[3]
BIG_TXT = ["x" * 250] * 12


def answer(query):
    reply = query.reply()
    name = str(query.q.qname).rstrip(".")
    qtype = query.q.qtype
    if name == "h.test" and qtype == QTYPE.A:
        reply.add_answer(RR(query.q.qname, QTYPE.A, rdata=A("192.0.2.5"), ttl=0))
    elif name == "h.test" and qtype == QTYPE.AAAA:
        reply.add_answer(RR(query.q.qname, QTYPE.AAAA, rdata=AAAA("2001:db8::5"), ttl=0))
    elif name == "h.test" and qtype == QTYPE.MX:
        reply.add_answer(RR(query.q.qname, QTYPE.MX, rdata=MX("mail.h.test", 10), ttl=0))
    elif name == "big.test" and qtype == QTYPE.TXT:
        reply.add_answer(RR(query.q.qname, QTYPE.TXT, rdata=TXT(BIG_TXT), ttl=0))
    elif qtype == QTYPE.TXT:
        reply.add_answer(RR(query.q.qname, QTYPE.TXT, rdata=TXT("%s %s" % (TAG, name)), ttl=0))
    else:
        reply.add_answer(RR(query.q.qname, QTYPE.A, rdata=A(ANSWER), ttl=0))
    if any(record.rtype == QTYPE.OPT for record in query.ar):
        reply.add_ar(EDNS0(udp_len=4096))
    return reply.pack()


def main():
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind((ADDRESS, 53))
    held = {}
    selector = selectors.DefaultSelector()
    selector.register(server, selectors.EVENT_READ)
    selector.register(sys.stdin, selectors.EVENT_READ)
    print("ready", flush=True)
    while True:
        for key, _ in selector.select():
            if key.fileobj is sys.stdin:
                line = sys.stdin.readline()
                if not line:
                    return
                words = line.split()
                if len(words) == 2 and words[0] == "release":
                    for data, sender in held.pop(words[1], []):
                        server.sendto(answer(DNSRecord.parse(data)), sender)
                    print("released %s" % words[1], flush=True)
                continue
            data, sender = server.recvfrom(65535)
            try:
                query = DNSRecord.parse(data)
                name = str(query.q.qname).rstrip(".")
            except Exception:
                print("datagram length=%d" % len(data), flush=True)
                continue
            print("query id=%d name=%s type=%s length=%d port=%d"
                  % (query.header.id, name, QTYPE.get(query.q.qtype), len(data), sender[1]), flush=True)
            if name.startswith("echo."):
                server.sendto(data[:2] + bytes([data[2] | 0x80]) + data[3:], sender)
            elif name.startswith("hold-"):
                held.setdefault(name, []).append((data, sender))
            else:
                server.sendto(answer(query), sender)


if __name__ == "__main__":
    main()
