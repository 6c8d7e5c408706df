#!/usr/bin/env python3
"""Reads the related content tables (table id 0x76) on one PID of a transport stream file on its
own, without the receiver's decoder: the packets of the PID are put together into sections, each
checked against its CRC_32, and every distinct section is printed, then each of its links.

    read_rct.py <file.ts> <pid>

Prints per section:
    section service 0x3041 version 0 number 0/0 year 2026 links 3 own 0
and per link:
    link type 0 scheme 2 term 2 group 0 precedence 0 uri '/series1/9' items eng:'...' icon 0 default 0 descriptors 4d
    name eng 'Garden Hour'
(the name line for a short event descriptor in the link's loop). A section whose CRC is wrong
prints "bad crc"; a section cut short prints "truncated" where the reading stopped.
"""
import sys

import crcmod.predefined

crc32_mpeg = crcmod.predefined.mkCrcFun("crc-32-mpeg")


def sections_of(ts, pid):
    """The sections carried on pid, in order, from the payload unit starts and pointer fields."""
    out, pending = [], None
    for at in range(0, len(ts) - 187, 188):
        p = ts[at:at + 188]
        if p[0] != 0x47 or ((p[1] & 0x1F) << 8 | p[2]) != pid:
            continue
        control = (p[3] >> 4) & 0x3
        if control in (0, 2):
            continue
        body = p[4:]
        if control == 3:
            body = body[1 + p[4]:]
        if p[1] & 0x40:
            pointer = body[0]
            if pending is not None:
                pending += body[1:1 + pointer]
                out.append(pending)
            pending = bytearray(body[1 + pointer:])
        elif pending is not None:
            pending += body
    if pending is not None:
        out.append(pending)
    whole = []
    for raw in out:
        # A payload may hold several sections, then stuffing (0xFF).
        while len(raw) >= 3 and raw[0] != 0xFF:
            length = (raw[1] & 0x0F) << 8 | raw[2]
            if len(raw) < 3 + length:
                break
            whole.append(bytes(raw[:3 + length]))
            raw = raw[3 + length:]
    return whole


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise EOFError
        chunk = self.data[self.at:self.at + n]
        self.at += n
        return chunk

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        b = self.take(2)
        return b[0] << 8 | b[1]


def descriptors(data):
    out = []
    at = 0
    while at + 2 <= len(data):
        tag, length = data[at], data[at + 1]
        out.append((tag, data[at + 2:at + 2 + length]))
        at += 2 + length
    return out


def link_lines(info):
    r = Reader(info)
    b0, b1, b2, b3 = r.take(4)
    link_type = b0 >> 4
    scheme = (b0 & 0x03) << 4 | b1 >> 4
    term = (b1 & 0x0F) << 8 | b2
    group, precedence = b3 >> 4, b3 & 0x0F
    uri = ""
    if link_type in (0, 2):
        uri = r.take(r.u8()).decode("latin-1")
    if link_type in (1, 2):
        # The DVB binary locator is not read here: the rest of the link is left out.
        return ["link type %d scheme %d term %d group %d precedence %d uri '%s' binary locator" %
                (link_type, scheme, term, group, precedence, uri)]
    items = []
    for _ in range(r.u8() & 0x3F):
        language = r.take(3).decode("latin-1")
        items.append("%s:'%s'" % (language, r.take(r.u8()).decode("latin-1")))
    field = r.u16()
    default_icon, icon = field >> 15, (field >> 12) & 0x7
    loop = descriptors(r.take(field & 0x0FFF))
    lines = ["link type %d scheme %d term %d group %d precedence %d uri '%s' items %s icon %d default %d descriptors %s" %
             (link_type, scheme, term, group, precedence, uri, ",".join(items) or "-", icon, default_icon,
              ",".join("%02x" % tag for tag, _ in loop) or "-")]
    for tag, body in loop:
        if tag == 0x4D and len(body) >= 4:
            name = body[4:4 + body[3]].decode("latin-1")
            lines.append("name %s '%s'" % (body[:3].decode("latin-1"), name))
    return lines


def section_lines(s):
    if crc32_mpeg(s) != 0:
        return ["bad crc"]
    if s[0] != 0x76 or not s[1] & 0x80:
        return ["not a related content section: table 0x%02x" % s[0]]
    body = s[8:-4]
    r = Reader(body)
    lines = []
    try:
        year = r.u16()
        count = r.u8()
        links = []
        for _ in range(count):
            links.append(r.take(r.u16() & 0x0FFF))
        own = r.take(r.u16() & 0x0FFF)
        lines.append("section service 0x%04x version %d number %d/%d year %d links %d own %d" %
                     (s[3] << 8 | s[4], (s[5] >> 1) & 0x1F, s[6], s[7], year, count, len(own)))
        for info in links:
            lines += link_lines(info)
    except EOFError:
        lines.append("truncated")
    return lines


def main():
    ts = open(sys.argv[1], "rb").read()
    pid = int(sys.argv[2], 0)
    seen = set()
    for s in sections_of(ts, pid):
        if s in seen:
            continue
        seen.add(s)
        for line in section_lines(s):
            print(line)


if __name__ == "__main__":
    main()
