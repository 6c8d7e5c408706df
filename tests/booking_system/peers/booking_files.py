#!/usr/bin/python3
"""An independent reader of the receiver's booking files (struct and crcmod).

  booking_files.py read <file>     prints "kind\t<letter>", then one line "<tag>\t<value>" per
                                   record (integers decimal, texts as the hex of their UTF-8
                                   bytes, times "mjd:bcd" in hex, tag 42 as three decimals);
                                   exit 1 when the file breaks the format.
  booking_files.py make-txi <file> <id> <reminder> <onid> <tsid> <sid> <event> <mjd> <bcd> <duration> <name>
                                   writes a file of the earlier transmission-instance layout.
"""
import struct
import sys

import crcmod.predefined

CRC = crcmod.predefined.mkCrcFun('crc-32-mpeg')

# Per kind: (letter, version, [(tag, width or 'text' or 'time')...] in the order written).
WIDTHS = {
    'B': {9: 1, 10: 1, 6: 1, 11: 1, 22: 1, 23: 1, 24: 4, 36: 4, 40: 4, 17: 4, 43: 4, 4: 'text', 1: 'text', 2: 'text', 25: 4},
    'C': {26: 1, 27: 2, 11: 1, 25: 4, 4: 'text', 28: 4, 29: 'text'},
    'S': {27: 2, 28: 4, 39: 2, 11: 1, 37: 'text', 38: 'text', 41: 'text', 42: 9, 30: 'text', 14: 'text'},
}
ORDER = {
    'B': [9, 10, 6, 11, 22, 23, 24, 36, 40, 17, 43, 4, 1, 2, 25],
    'C': [26, 27, 11, 25, 4, 28, 29],
}
VERSION = {'B': 1, 'C': 1, 'S': 2}


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def read(path):
    data = open(path, 'rb').read()
    if len(data) <= 48:
        fail('too short')
    letter = chr(data[0])
    if letter not in WIDTHS or data[1:3] != b'\x7e\x3d' or data[3] != VERSION[letter] or data[4:40] != bytes(36):
        fail('bad header')
    tag, length, crc = struct.unpack('>HHI', data[-8:])
    if tag != 21 or length != 4 or crc != CRC(data[:-8]):
        fail('bad crc')
    print('kind\t%s' % letter)
    pos = 40
    end = len(data) - 8
    last_rank = -1
    while pos < end:
        if end - pos < 4:
            fail('torn record head')
        tag, length = struct.unpack('>HH', data[pos:pos + 4])
        value = data[pos + 4:pos + 4 + length]
        if len(value) != length:
            fail('record runs past the end')
        pos += 4 + length
        width = WIDTHS[letter].get(tag)
        if width is None:
            fail('unknown tag %d' % tag)
        if letter in ORDER:
            rank = ORDER[letter].index(tag)
            if rank < last_rank:
                fail('tag %d out of order' % tag)
            last_rank = rank
        if width == 'text':
            print('%d\t%s' % (tag, value.decode('utf-8').encode('utf-8').hex()))
        elif length != width:
            fail('tag %d has length %d' % (tag, length))
        elif width == 9:
            print('%d\t%d %d %d' % ((tag,) + struct.unpack('>iiB', value)))
        else:
            print('%d\t%d' % (tag, int.from_bytes(value, 'big')))


def make_txi(path, ident, reminder, onid, tsid, sid, event, mjd, bcd, duration, name):
    body = bytearray(b'T\x7e\x3d\x02' + bytes(36))

    def rec(tag, value):
        body.extend(struct.pack('>HH', tag, len(value)) + value)
    rec(28, struct.pack('>I', ident))
    rec(27, struct.pack('>H', 1))
    rec(11, struct.pack('>B', 1))
    rec(37, name.encode('utf-8'))
    rec(8, struct.pack('>i', reminder))
    rec(14, b'')
    rec(15, struct.pack('>H', onid))
    rec(16, struct.pack('>H', tsid))
    rec(17, struct.pack('>H', sid))
    rec(18, struct.pack('>H', event))
    rec(19, struct.pack('>H', mjd) + struct.pack('>I', bcd)[1:])
    rec(20, struct.pack('>H', duration))
    rec(99, b'ignored')
    body.extend(struct.pack('>HHI', 21, 4, CRC(bytes(body))))
    open(path, 'wb').write(bytes(body))


if __name__ == '__main__':
    if sys.argv[1] == 'read':
        read(sys.argv[2])
    elif sys.argv[1] == 'make-txi':
        a = sys.argv[2:]
        make_txi(a[0], *[int(x, 0) for x in a[1:10]], a[10])
    else:
        fail('usage')
