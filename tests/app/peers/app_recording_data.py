#!/usr/bin/python3
"""The application's 868-byte record of a recording, packed and unpacked with struct.

  app_recording_data.py read IN OUT     fields of the record in IN, one "name=value" a line, to OUT
  app_recording_data.py write IN OUT    a record from the "name=value" lines of IN, to OUT

Fields: magic (the whole first word), resume, free, deletable, watched, bookmark0..19,
seriescount, series0..4, programme, seriesbooked, split. A missing field is 0 or empty.
"""
import struct
import sys

LAYOUT = struct.Struct("<IiBBBB20iI" + "128s" * 5 + "128sBB2x")
assert LAYOUT.size == 868


def text(raw):
    return raw.split(b"\0", 1)[0].decode("utf-8", "replace")


def read(src, dst):
    data = open(src, "rb").read()
    if len(data) != LAYOUT.size:
        sys.exit("record of %d bytes" % len(data))
    v = LAYOUT.unpack(data)
    fields = {"magic": "0x%08x" % v[0], "resume": v[1], "free": v[2], "deletable": v[3], "watched": v[4], "reserved": v[5]}
    for i in range(20):
        fields["bookmark%d" % i] = v[6 + i]
    fields["seriescount"] = v[26]
    for i in range(5):
        fields["series%d" % i] = text(v[27 + i])
    fields["programme"] = text(v[32])
    fields["seriesbooked"] = v[33]
    fields["split"] = v[34]
    if data[866:868] != b"\0\0":
        sys.exit("padding not zero")
    with open(dst, "w") as out:
        for name, value in fields.items():
            out.write("%s=%s\n" % (name, value))


def write(src, dst):
    f = {}
    for line in open(src):
        line = line.rstrip("\n")
        if "=" in line:
            name, value = line.split("=", 1)
            f[name] = value
    num = lambda n: int(f.get(n, "0"), 0)
    raw = lambda n: f.get(n, "").encode("utf-8")
    values = [num("magic"), num("resume"), num("free"), num("deletable"), num("watched"), 0]
    values += [num("bookmark%d" % i) for i in range(20)]
    values.append(num("seriescount"))
    values += [raw("series%d" % i) for i in range(5)]
    values += [raw("programme"), num("seriesbooked"), num("split")]
    open(dst, "wb").write(LAYOUT.pack(*values))


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in ("read", "write"):
        sys.exit(__doc__)
    (read if sys.argv[1] == "read" else write)(sys.argv[2], sys.argv[3])
