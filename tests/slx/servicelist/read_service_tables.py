#!/usr/bin/python3
"""Decodes the stored service list, independently of the receiver's code.

Input: one file per table (0, 204, 200) as the test dumped it from the data store: records of
key (4 bytes), length (4 bytes), value, little-endian. The name record lies under key 0xFFFFFFFF
(length byte N, 0x80 0x01, the version, one byte naming the run of keys: 0 from key 0, 1 from
key 0x80000000); the stream is the run's values in key order.

Output: one line per record, "<record> field=value ...", numbers in decimal, byte texts in hex.
The record user data size is the second argument.
"""
import struct
import sys


def load(path):
    keys = {}
    data = open(path, "rb").read()
    at = 0
    while at < len(data):
        key, length = struct.unpack_from("<II", data, at)
        at += 8
        keys[key] = data[at:at + length]
        at += length
    return keys


def stream(keys):
    name = keys[0xFFFFFFFF]
    n = name[0]
    assert name[1:3] == b"\x80\x01", "no name mark"
    version = name[3:1 + n]
    base = 0x80000000 if len(name) > 1 + n and name[1 + n] == 1 else 0
    parts = []
    key = base
    while key in keys:
        parts.append(keys[key])
        key += 1
    return version, b"".join(parts)


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, n):
        assert self.at + n <= len(self.data), "record cut short"
        piece = self.data[self.at:self.at + n]
        self.at += n
        return piece

    def unpack(self, fmt):
        values = struct.unpack(fmt, self.take(struct.calcsize(fmt)))
        return values if len(values) > 1 else values[0]

    def name(self, most):
        n = self.unpack("B")
        assert n <= most, "name length %d" % n
        return self.take(n)

    def done(self):
        return self.at == len(self.data)


def service_fields(r):
    leading_type = r.unpack("B")
    (channel, handle, lcn, sid, onid, tsid, nid, plp, nordig, country, zero1, hdlcn, stype, zero2, flags, ntype) = \
        r.unpack("<iihHHHHHHBBHBBHB")
    rest = r.take(65)
    assert zero1 == 0 and zero2 == 0 and rest == bytes(65), "reserved bytes not zero"
    name = r.name(31)
    provider = r.name(31)
    return ("type=%d channel=%d handle=%d lcn=%d sid=%d onid=%d tsid=%d nid=%d plp=%d nordig=%d country=%d hdlcn=%d "
            "stype=%d flags=%d ntype=%d name=%s provider=%s" %
            (leading_type, channel, handle, lcn, sid, onid, tsid, nid, plp, nordig, country, hdlcn, stype, flags, ntype,
             name.hex(), provider.hex()))


def application_fields(r, user_size):
    rsn, flags, fine, length = r.unpack("<iiiB")
    name = r.take(32)
    user = r.take(user_size)
    text = name.split(b"\0", 1)[0]
    return "rsn=%d aflags=%d fine=%d namelength=%d aname=%s user=%s" % (rsn, flags, fine, length, text.hex(), user.hex())


def services(path, user_size):
    version, data = stream(load(path))
    print("table0 version=%s" % version.hex())
    r = Reader(data)
    count = struct.unpack(">H", r.take(2))[0]
    print("table0 count=%d" % count)
    for i in range(count):
        print("service%d %s %s" % (i, service_fields(r), application_fields(r, user_size)))
    j = 0
    while not r.done():
        print("deleted%d %s" % (j, service_fields(r)))
        j += 1
    print("table0 deleted=%d" % j)


def channels(path):
    version, data = stream(load(path))
    print("table204 version=%s" % version.hex())
    r = Reader(data)
    i = 0
    while not r.done():
        (handle, number, lnb, frequency, rate, bits, zero1, code, constellation, ntype, bandwidth, modulation, zero2, plp,
         k) = r.unpack("<iiiIIHHIIIIBBHi")
        assert zero1 == 0 and zero2 == 0, "reserved bytes not zero"
        ip, port = b"", 0
        if k > 1:
            text = r.take(k)
            assert text[-1:] == b"\0", "address text without its zero byte"
            ip = text[:-1]
            port = r.unpack("<H")
        print("channel%d handle=%d number=%d lnb=%d frequency=%d rate=%d bits=%d code=%d constellation=%d ntype=%d "
              "bandwidth=%d modulation=%d plp=%d k=%d ip=%s port=%d" %
              (i, handle, number, lnb, frequency, rate, bits, code, constellation, ntype, bandwidth, modulation, plp, k,
               ip.decode("ascii"), port))
        i += 1
    print("table204 channels=%d" % i)


def networks(path):
    version, data = stream(load(path))
    print("table200 version=%s" % version.hex())
    r = Reader(data)
    i = 0
    while not r.done():
        handle = r.unpack("<i")
        name = r.name(15)
        print("network%d handle=%d name=%s" % (i, handle, name.hex()))
        i += 1
    print("table200 networks=%d" % i)


if __name__ == "__main__":
    folder, user_size = sys.argv[1], int(sys.argv[2])
    services(folder + "/table0.bin", user_size)
    channels(folder + "/table204.bin")
    networks(folder + "/table200.bin")
