#!/usr/bin/python3
"""COUNT clients at once, each on a socket of its own and all with the same query id, ask the
relay on 127.0.0.1 port 53 for the TXT record of "c<n>.test"; a client without an answer asks
again each second, as a resolver does. Each answer must carry the id, the client's own question
and the upstream's text for its own name. Ends after DEADLINE seconds at most; prints
"answered <a> of <count> wrong <w> retries <r>" and exits 0 when every client got its own
answer and none another's.

usage: clients.py COUNT DEADLINE
"""
import selectors
import socket
import sys
import time

from dnslib import DNSRecord

COUNT, DEADLINE = int(sys.argv[1]), float(sys.argv[2])
QUERY_ID = 0x4242


def main():
    selector = selectors.DefaultSelector()
    queries = {}
    for n in range(COUNT):
        client = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        client.bind(("127.0.0.1", 0))
        client.setblocking(False)
        query = DNSRecord.question("c%d.test" % n, "TXT")
        query.header.id = QUERY_ID
        queries[client] = (n, query.pack())
        selector.register(client, selectors.EVENT_READ)
    for client, (_, packed) in queries.items():
        client.sendto(packed, ("127.0.0.1", 53))
    answered, wrong, retries = set(), 0, 0
    start = time.monotonic()
    last_try = start
    while len(answered) < COUNT and time.monotonic() - start < DEADLINE:
        for key, _ in selector.select(timeout=0.1):
            client = key.fileobj
            n, _ = queries[client]
            data = client.recv(65535)
            reply = DNSRecord.parse(data)
            name = "c%d.test" % n
            texts = [b"".join(record.rdata.data).decode() for record in reply.rr]
            if (reply.header.id == QUERY_ID and str(reply.q.qname).rstrip(".") == name
                    and texts and texts[0].endswith(" " + name)):
                answered.add(n)
            else:
                wrong += 1
        if time.monotonic() - last_try >= 1.0:
            last_try = time.monotonic()
            for client, (n, packed) in queries.items():
                if n not in answered:
                    client.sendto(packed, ("127.0.0.1", 53))
                    retries += 1
    print("answered %d of %d wrong %d retries %d" % (len(answered), COUNT, wrong, retries), flush=True)
    return 0 if len(answered) == COUNT and wrong == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
