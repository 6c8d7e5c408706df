#!/usr/bin/env python3
"""Reads the DSM-CC object carousels of a transport stream: the developers' own reader.

    dsmcc-extract.py [options] STREAM.ts PID [PID...]
    dsmcc-extract.py [options] SECTIONS.sections PID [PID...]

Written from the standards (ISO/IEC 13818-6 download and BIOP messages as profiled for DVB
object carousels by ETSI TR 101 202), not from the receiver's code, so that the tests have an
independent view of what a stream carries:

  - every 188-byte packet of the PIDs is reassembled into sections plainly (the pointer field is
    followed, continuity counters are not looked at), and every section whose CRC-32 fails is
    dropped;
  - DSI, DII and DDB messages (table ids 0x3B and 0x3C) describe and fill the modules: a module
    is complete once every block of the version its latest DII announces has arrived, in whatever
    order the blocks and the DII came (the modules of these carousels travel on the PID of their
    DII); a module that carries a compressed module descriptor (tag 0x09) is inflated with zlib;
  - the BIOP messages of the complete modules are read, and the object tree is walked from the
    service gateway that the DSI names, through the bindings of every directory.

A file whose name ends in ".sections" holds sections instead of packets, in the records that
--sections writes.

Options:
  --manifest FILE   the tree, one line per path, tab-separated (below); "-" for standard output
  --modules DIR     writes each complete module's bytes (inflated) as DIR/<pid>-<module id>.bin
  --files DIR       writes the carousel's files and directories under DIR
  --sections FILE   writes every section that passed its CRC, in order of arrival, each as a
                    2-byte big-endian PID, a 2-byte big-endian length and the section's bytes
  --bad-sections N  exits with status 3 unless exactly N sections failed their CRC

Manifest lines (paths and names are percent-escaped: "%", tab, newline, ",", "/" inside a
name and bytes outside printable ASCII become %XX):
  module  PID  MODULE_ID  VERSION  SIZE  ORIGINAL_SIZE  COMPRESSED(0/1)  COMPLETE(0/1)  SHA256
  crc-failures  N
  gateway  MODULE_ID  OBJECT_KEY(hex)  CAROUSEL_ID
  dir   PATH  COUNT  NAME,NAME,...        (a directory's bindings, names sorted)
  file  PATH  SIZE  SHA256
  str   PATH  PROGRAM_USE_TAG             (-1 when the stream names no program-use tap)
  ste   PATH  NAME,NAME,...  ID,ID,...    (the event names in broadcast order, and their ids)
  missing  PATH  KIND                     (bound, but its module is not complete)
The module lines hold every module described by a DII; SHA256 is of the inflated bytes, "-"
for a module that is not complete.
"""
import hashlib
import os
import struct
import sys
import zlib

import crcmod.predefined

CRC32 = crcmod.predefined.mkCrcFun("crc-32-mpeg")


def escape(text):
    out = []
    for b in text:
        if 0x20 < b < 0x7F and b not in b"%,/":
            out.append(chr(b))
        else:
            out.append("%%%02X" % b)
    return "".join(out)


# ----------------------------------------------------------------------------------------------
# Transport packets to sections


def sections_of(stream, pids):
    """Yields (pid, section bytes) for every whole section, CRC not checked."""
    open_sections = {}
    for i in range(0, len(stream) - 187, 188):
        p = stream[i:i + 188]
        if p[0] != 0x47:
            continue
        pid = ((p[1] & 0x1F) << 8) | p[2]
        if pid not in pids or p[1] & 0x80:
            continue
        afc = (p[3] >> 4) & 3
        if not afc & 1:
            continue
        start = 4
        if afc == 3:
            start += 1 + p[4]
        payload = p[start:188]
        if not payload:
            continue
        if p[1] & 0x40:
            pointer = payload[0]
            if pid in open_sections:
                open_sections[pid] += payload[1:1 + pointer]
                yield from complete(open_sections, pid)
            open_sections[pid] = bytearray(payload[1 + pointer:])
            yield from complete(open_sections, pid)
        elif pid in open_sections:
            open_sections[pid] += payload
            yield from complete(open_sections, pid)


def records_of(data, pids):
    """Yields (pid, section bytes) of a file of records: 2-byte PID, 2-byte length, section."""
    pos = 0
    while pos + 4 <= len(data):
        pid, length = struct.unpack(">HH", data[pos:pos + 4])
        if pid in pids:
            yield pid, bytes(data[pos + 4:pos + 4 + length])
        pos += 4 + length


def complete(open_sections, pid):
    buf = open_sections[pid]
    while True:
        if len(buf) >= 1 and buf[0] == 0xFF:  # stuffing: the rest of the packet is padding
            del open_sections[pid]
            return
        if len(buf) < 3:
            return
        length = ((buf[1] & 0x0F) << 8 | buf[2]) + 3
        if len(buf) < length:
            return
        yield pid, bytes(buf[:length])
        buf = buf[length:]
        open_sections[pid] = buf
        if not buf:
            del open_sections[pid]
            return


# ----------------------------------------------------------------------------------------------
# A reader of big-endian fields that raises at the end of its bytes


class Short(Exception):
    pass


class Reader:
    def __init__(self, data, pos=0, end=None):
        self.data = data
        self.pos = pos
        self.end = len(data) if end is None else end

    def take(self, n):
        if n < 0 or self.pos + n > self.end:
            raise Short()
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack(">H", self.take(2))[0]

    def u32(self):
        return struct.unpack(">I", self.take(4))[0]

    def sub(self, n):
        r = Reader(self.data, self.pos, self.pos + n)
        self.take(n)
        return r


# ----------------------------------------------------------------------------------------------
# DSM-CC download messages


def parse_ior(r):
    """An Interoperable Object Reference: returns a dict with the first BIOP or Lite Options body."""
    type_len = r.u32()
    type_id = r.take(type_len)
    count = r.u32()
    ior = {"type": type_id.rstrip(b"\0")}
    for i in range(count):
        tag = r.u32()
        length = r.u32()
        body = r.sub(length)
        if i > 0 or "module" in ior:
            continue
        if tag == 0x49534F06:  # TAG_BIOP
            body.u8()  # byte order
            components = body.u8()
            for _ in range(components):
                ctag = body.u32()
                clen = body.u8()
                c = body.sub(clen)
                if ctag == 0x49534F50:  # TAG_ObjectLocation
                    ior["carousel"] = c.u32()
                    ior["module"] = c.u16()
                    c.u8()
                    c.u8()
                    klen = c.u8()
                    ior["key"] = c.take(klen)
                elif ctag == 0x49534F40:  # TAG_ConnBinder
                    taps = c.u8()
                    for _ in range(taps):
                        c.u16()
                        use = c.u16()
                        assoc = c.u16()
                        slen = c.u8()
                        sel = c.sub(slen)
                        if use == 0x0016 and "assoc" not in ior:  # BIOP_DELIVERY_PARA_USE
                            ior["assoc"] = assoc
                            if slen >= 10:
                                sel.u16()
                                sel.u32()
                                ior["timeout"] = sel.u32()
        elif tag == 0x49534F05:  # TAG_LITE_OPTIONS
            ior["lite"] = True
    return ior


def parse_dsi(body):
    r = Reader(body)
    r.take(20)  # serverId
    r.take(r.u16())  # compatibility descriptor
    private = r.sub(r.u16())
    return parse_ior(private)


def parse_dii(body):
    r = Reader(body)
    dii = {"download": r.u32(), "block": r.u16()}
    r.u8()
    r.u8()
    r.u32()
    r.u32()
    r.take(r.u16())
    modules = []
    for _ in range(r.u16()):
        m = {"id": r.u16(), "size": r.u32(), "version": r.u8(), "compressed": False}
        info = r.sub(r.u8())
        m["timeout"] = info.u32()
        info.u32()
        info.u32()
        for t in range(info.u8()):
            info.u16()
            use = info.u16()
            assoc = info.u16()
            info.take(info.u8())
            if t == 0:
                m["assoc"] = assoc
        user = info.sub(info.u8())
        while user.pos < user.end:
            tag = user.u8()
            d = user.sub(user.u8())
            if tag == 0x09 and not m["compressed"]:
                d.u8()
                m["compressed"] = True
                m["original"] = d.u32()
        m.setdefault("original", m["size"])
        modules.append(m)
    dii["modules"] = modules
    return dii


class Module:
    """One module as its latest DII describes it, filled from every block of its version."""

    def __init__(self, pid, desc, block, blocks):
        self.pid = pid
        self.desc = desc
        self.block = block
        self.store = blocks  # block number -> data, shared with the carousel's block store
        self.data = None

    def count(self):
        return (self.desc["size"] + self.block - 1) // self.block if self.block else 0

    def complete(self):
        return self.block > 0 and all(n in self.store for n in range(self.count()))

    def bytes(self):
        if self.data is None and self.complete():
            raw = b"".join(self.store[n] for n in range(self.count()))
            if len(raw) != self.desc["size"]:
                return None
            self.data = zlib.decompress(raw) if self.desc["compressed"] else raw
        return self.data


class Carousel:
    def __init__(self):
        self.modules = {}  # (pid, module id) -> Module
        self.blocks = {}  # (pid, module id, version) -> {block number: data}
        self.gateway = None
        self.bad = 0
        self.good = []

    def section(self, pid, sec):
        if CRC32(sec) != 0:
            self.bad += 1
            return
        self.good.append((pid, sec))
        if sec[0] not in (0x3B, 0x3C) or len(sec) < 20 or sec[8] != 0x11:
            return
        message_id, transaction = struct.unpack(">HI", sec[10:16])
        adaptation = sec[17]
        length = struct.unpack(">H", sec[18:20])[0]
        body = sec[20 + adaptation:20 + length]
        try:
            if message_id == 0x1006:
                self.gateway = parse_dsi(body)
            elif message_id == 0x1002:
                dii = parse_dii(body)
                for m in dii["modules"]:
                    # All modules of the carousels read here travel on the PID of their DII.
                    # A block may come before the DII that describes its module: the blocks are
                    # kept by module and version whatever the order.
                    store = self.blocks.setdefault((pid, m["id"], m["version"]), {})
                    self.modules[(pid, m["id"])] = Module(pid, m, dii["block"], store)
            elif message_id == 0x1003:
                r = Reader(body)
                module_id, version = r.u16(), r.u8()
                r.u8()
                number = r.u16()
                store = self.blocks.setdefault((pid, module_id, version), {})
                store.setdefault(number, bytes(body[6:]))
        except Short:
            pass

    def objects(self):
        """Every BIOP message of the complete modules: (module id, key) -> message dict."""
        found = {}
        for (pid, mid), m in self.modules.items():
            data = m.bytes()
            if data is None:
                continue
            pos = 0
            while pos + 12 <= len(data):
                if data[pos:pos + 4] != b"BIOP":
                    break
                size = struct.unpack(">I", data[pos + 8:pos + 12])[0]
                msg = parse_biop(data, pos, pos + 12 + size)
                if msg is not None:
                    found[(mid, msg["key"])] = msg
                pos += 12 + size
        return found


def parse_biop(data, start, end):
    try:
        r = Reader(data, start + 12, min(end, len(data)))
        key = r.take(r.u8())
        kind = r.take(r.u32()).rstrip(b"\0").decode("latin-1")
        info = r.sub(r.u16())
        for _ in range(r.u8()):
            r.u32()
            r.take(r.u16())
        body = r.sub(r.u32())
        msg = {"key": key, "kind": kind}
        if kind in ("dir", "srg"):
            bindings = []
            for _ in range(body.u16()):
                names = []
                for _ in range(body.u8()):
                    name = body.take(body.u8())
                    bkind = body.take(body.u8())
                    names.append((name, bkind))
                body.u8()  # binding type
                ior = parse_ior(body)
                body.take(body.u16())
                name, bkind = names[-1]
                if name.endswith(b"\0"):
                    name = name[:-1]
                bindings.append((name, bkind.rstrip(b"\0").decode("latin-1"), ior))
            msg["bindings"] = bindings
        elif kind == "fil":
            msg["content"] = body.take(body.u32())
        elif kind in ("str", "ste"):
            info.take(info.u8())  # description
            info.take(8 + 3)  # duration, audio, video, data
            names = []
            if kind == "ste":
                for _ in range(info.u16()):
                    n = info.take(info.u8())
                    names.append(n[:-1] if n.endswith(b"\0") else n)
            tag = -1
            for _ in range(body.u8()):
                body.u16()
                use = body.u16()
                assoc = body.u16()
                body.take(body.u8())
                if use == 0x0019 and tag < 0:
                    tag = assoc
            msg["program"] = tag
            if kind == "ste":
                ids = [body.u16() for _ in range(body.u8())]
                msg["events"] = list(zip(names, ids))
        return msg
    except Short:
        return None


# ----------------------------------------------------------------------------------------------
# The tree


def walk(carousel, objects, out, files):
    gw = carousel.gateway
    if gw is None or "module" not in gw:
        return
    out.append("gateway\t%d\t%s\t%d" % (gw["module"], gw["key"].hex(), gw.get("carousel", 0)))
    root = objects.get((gw["module"], gw["key"]))
    if root is None:
        out.append("missing\t/\tsrg")
        return
    seen = set()

    def visit(path, msg, folder):
        ident = id(msg)
        if ident in seen:
            return
        seen.add(ident)
        kind = msg["kind"]
        if kind in ("dir", "srg"):
            names = sorted(escape(n) for n, _, _ in msg["bindings"])
            out.append("dir\t%s\t%d\t%s" % (path or "/", len(names), ",".join(names)))
            if folder is not None:
                os.makedirs(folder, exist_ok=True)
            for name, bkind, ior in msg["bindings"]:
                child = path + "/" + escape(name)
                sub = objects.get((ior.get("module"), ior.get("key")))
                if sub is None or "lite" in ior:
                    out.append("missing\t%s\t%s" % (child, bkind))
                    continue
                safe = name and b"/" not in name and b"\0" not in name and name not in (b".", b"..")
                visit(child, sub, os.path.join(folder, escape(name)) if folder and safe else None)
        elif kind == "fil":
            content = msg["content"]
            out.append("file\t%s\t%d\t%s" % (path, len(content), hashlib.sha256(content).hexdigest()))
            if folder is not None:
                with open(folder, "wb") as f:
                    f.write(content)
        elif kind == "str":
            out.append("str\t%s\t%d" % (path, msg["program"]))
        elif kind == "ste":
            out.append("ste\t%s\t%s\t%s" % (path, ",".join(escape(n) for n, _ in msg["events"]),
                                             ",".join(str(i) for _, i in msg["events"])))

    visit("", root, files)


def main(argv):
    args = argv[1:]
    options = {}
    while args and args[0].startswith("--"):
        options[args[0]] = args[1]
        args = args[2:]
    if len(args) < 2:
        sys.exit(__doc__)
    stream = open(args[0], "rb").read()
    pids = set(int(p, 0) for p in args[1:])
    carousel = Carousel()
    source = records_of(stream, pids) if args[0].endswith(".sections") else sections_of(stream, pids)
    for pid, sec in source:
        carousel.section(pid, sec)
    out = ["crc-failures\t%d" % carousel.bad]
    for (pid, mid), m in sorted(carousel.modules.items()):
        data = m.bytes()
        out.append("module\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%s" % (
            pid, mid, m.desc["version"], m.desc["size"], m.desc["original"], int(m.desc["compressed"]),
            int(data is not None), hashlib.sha256(data).hexdigest() if data is not None else "-"))
        if data is not None and "--modules" in options:
            os.makedirs(options["--modules"], exist_ok=True)
            with open(os.path.join(options["--modules"], "%d-%d.bin" % (pid, mid)), "wb") as f:
                f.write(data)
    walk(carousel, carousel.objects(), out, options.get("--files"))
    text = "\n".join(out) + "\n"
    where = options.get("--manifest", "-")
    if where == "-":
        sys.stdout.write(text)
    else:
        with open(where, "w") as f:
            f.write(text)
    if "--sections" in options:
        with open(options["--sections"], "wb") as f:
            for pid, sec in carousel.good:
                f.write(struct.pack(">HH", pid, len(sec)) + sec)
    if "--bad-sections" in options and carousel.bad != int(options["--bad-sections"]):
        sys.stderr.write("%d sections failed their CRC, not %s\n" % (carousel.bad, options["--bad-sections"]))
        return 3
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
