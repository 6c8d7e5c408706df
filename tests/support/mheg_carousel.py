#!/usr/bin/env python3
"""Writes a DSM-CC object carousel of our own, and a multiplex that carries it, for the tests.

    mheg_carousel.py [options] TREE OUT.ts

TREE is a folder: it becomes the carousel's service gateway, its sub-folders directories and its
files files. The carousel follows the download and BIOP messages of ISO/IEC 13818-6 as DVB and the
UK profile them (ETSI TR 101 202):

  - the service gateway and the directories go in module 1, the files in the modules after it
    (one module per file, so that every file can be compressed on its own);
  - every IOR (the DSI's of the service gateway, the directories' bindings) has a connection
    binder whose delivery tap gives the DII's transaction id; a DSI (DSM-CC message 0x1006,
    table 0x3B) names the service gateway; one DII (0x1002) describes every module, each with an
    object tap on the carousel's component tag; DDBs (0x1003, table 0x3C) carry the blocks;
  - with --zlib the file modules are deflated and carry the compressed module descriptor (0x09).

The multiplex holds one television service: a PAT, its PMT (a PMT entry for an audio PID that
carries nothing, and the carousel's stream, type 0x0B, with a stream identifier, the carousel
identifier and the UK data broadcast id 0x0106 for a boot application), an SDT naming the service,
then the carousel, the tables being repeated between every few carousel sections. The receiver
plays the file in a loop.

Options:
  --service-id N          (default 4660)
  --transport-stream-id N (default 0x4001)
  --network-id N          original network id (default 0x233A)
  --name TEXT             the service's name (default "MHEG TEST")
  --carousel-id N         (default 7)
  --component-tag N       (default 0x42)
  --pid N                 the carousel's PID (default 0x200)
  --zlib                  deflates the file modules
  --packets N             null packets (PID 0x1FFF) after the carousel make the file at least N
                          packets long, so that a loop of it lasts long enough at the multiplex's
                          rate (default 200)
  --video-pid N           a PMT entry for an MPEG-2 video PID (type 0x02) that carries nothing,
                          before the audio's, so that the service has a video component to start
                          (default: none)
"""
import argparse
import os
import struct
import sys
import zlib

import crcmod.predefined

CRC32 = crcmod.predefined.mkCrcFun("crc-32-mpeg")

BLOCK_SIZE = 4066
DSI_TRANSACTION = 0x80000000
DII_TRANSACTION = 0x80010002
MODULE_TIMEOUT_US = 5000000
PAT_PID, SDT_PID, PMT_PID, AUDIO_PID = 0x0000, 0x0011, 0x0100, 0x0101


# ----------------------------------------------------------------------------------------------
# BIOP objects


def ior(kind, carousel_id, module_id, key, component_tag, timeout=MODULE_TIMEOUT_US):
    """An IOR with a BIOP profile: the object location and a connection binder whose delivery tap
    names the DII that describes the module."""
    location = struct.pack(">IHBBB", carousel_id, module_id, 1, 0, len(key)) + key
    selector = struct.pack(">HII", 1, DII_TRANSACTION, timeout)
    tap = struct.pack(">HHHB", 0, 0x0016, component_tag, len(selector)) + selector
    binder = struct.pack(">B", 1) + tap
    components = (struct.pack(">IB", 0x49534F50, len(location)) + location +
                  struct.pack(">IB", 0x49534F40, len(binder)) + binder)
    profile = struct.pack(">BB", 0, 2) + components
    type_id = kind + b"\0"
    return (struct.pack(">I", len(type_id)) + type_id + struct.pack(">I", 1) +
            struct.pack(">II", 0x49534F06, len(profile)) + profile)


def biop_message(key, kind, info, body):
    kind_id = kind + b"\0"
    rest = (struct.pack(">B", len(key)) + key + struct.pack(">I", len(kind_id)) + kind_id +
            struct.pack(">H", len(info)) + info + b"\0" + struct.pack(">I", len(body)) + body)
    return b"BIOP" + bytes([1, 0, 0, 0]) + struct.pack(">I", len(rest)) + rest


def file_message(key, content):
    return biop_message(key, b"fil", struct.pack(">Q", len(content)), struct.pack(">I", len(content)) + content)


def stream_event_message(key, events, event_tag):
    """A stream event object: its events ((name, id) each) and the tap of the stream that carries
    them (the component of `event_tag`)."""
    info = struct.pack(">BIIBBBH", 0, 0, 0, 0, 0, 0, len(events))
    for name, _ in events:
        info += bytes([len(name) + 1]) + name.encode() + b"\0"
    body = struct.pack(">BHHHB", 1, 0, 0x000C, event_tag, 0) + bytes([len(events)])
    body += b"".join(struct.pack(">H", number) for _, number in events)
    return biop_message(key, b"ste", info, body)


def directory_message(key, kind, bindings):
    """bindings: (name bytes, kind b"fil"/b"dir", IOR bytes, size or None)."""
    body = struct.pack(">H", len(bindings))
    for name, bkind, reference, size in sorted(bindings):
        info = struct.pack(">Q", size) if size is not None else b""
        body += (struct.pack(">BB", 1, len(name) + 1) + name + b"\0" + struct.pack(">B", 4) + bkind + b"\0" +
                 struct.pack(">B", 1) + reference + struct.pack(">H", len(info)) + info)
    return biop_message(key, kind, b"", body)


class Tree:
    """The objects of a folder: module 1 holds the directories, each file has a module of its own.
    stream_events: stream event objects bound in the top directory beside the folder's files
    ((name, events, event tag) each, as stream_event_message takes them), in module 1 too."""

    def __init__(self, top, carousel_id, component_tag, stream_events=()):
        self.carousel_id = carousel_id
        self.tag = component_tag
        self.stream_events = stream_events
        self.directories = b""
        self.files = []  # (module id, content)
        self.next_key = 1
        self.gateway_key = self.directory(top, b"srg")

    def key(self):
        k = struct.pack(">I", self.next_key)
        self.next_key += 1
        return k

    def directory(self, folder, kind):
        key = self.key()
        bindings = []
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.isdir(path):
                sub = self.directory(path, b"dir")
                bindings.append((name.encode(), b"dir", ior(b"dir", self.carousel_id, 1, sub, self.tag), None))
            else:
                with open(path, "rb") as f:
                    content = f.read()
                module = len(self.files) + 2
                file_key = self.key()
                self.files.append((module, file_message(file_key, content)))
                bindings.append((name.encode(), b"fil", ior(b"fil", self.carousel_id, module, file_key, self.tag),
                                 len(content)))
        for name, events, event_tag in (self.stream_events if kind == b"srg" else ()):
            event_key = self.key()
            self.directories += stream_event_message(event_key, events, event_tag)
            bindings.append((name.encode(), b"ste", ior(b"ste", self.carousel_id, 1, event_key, self.tag), None))
        self.directories += directory_message(key, kind, bindings)
        return key


# ----------------------------------------------------------------------------------------------
# Download messages and sections


def dsmcc_message(message_id, transaction, body):
    return struct.pack(">BBHIBBH", 0x11, 0x03, message_id, transaction, 0xFF, 0, len(body)) + body


def section(table_id, extension, version, number, last, payload):
    length = 5 + len(payload) + 4
    head = struct.pack(">BHHBBB", table_id, 0xB000 | length, extension, 0xC1 | ((version & 0x1F) << 1), number, last)
    data = head + payload
    return data + struct.pack(">I", CRC32(data))


def carousel_sections(tree, compress):
    modules = [(1, tree.directories, False)]
    for module, content in tree.files:
        modules.append((module, zlib.compress(content, 9) if compress else content, compress))
    dii = struct.pack(">IHBBIIH", tree.carousel_id, BLOCK_SIZE, 0, 0, 0, 0, 0) + struct.pack(">H", len(modules))
    for module, data, deflated in modules:
        user = b""
        if deflated:
            original = tree.files[module - 2][1]
            user = struct.pack(">BBBI", 0x09, 5, 0x08, len(original))
        tap = struct.pack(">HHHB", 0, 0x0017, tree.tag, 0)
        info = struct.pack(">IIIB", MODULE_TIMEOUT_US, 0, 0, 1) + tap + struct.pack(">B", len(user)) + user
        dii += struct.pack(">HIBB", module, len(data), 1, len(info)) + info
    dii += struct.pack(">H", 0)
    gateway = ior(b"srg", tree.carousel_id, 1, tree.gateway_key, tree.tag)
    private = gateway + struct.pack(">BBH", 0, 0, 0)
    dsi = b"\xFF" * 20 + struct.pack(">HH", 0, len(private)) + private
    out = [section(0x3B, DSI_TRANSACTION & 0xFFFF, 0, 0, 0, dsmcc_message(0x1006, DSI_TRANSACTION, dsi)),
           section(0x3B, DII_TRANSACTION & 0xFFFF, 0, 0, 0, dsmcc_message(0x1002, DII_TRANSACTION, dii))]
    for module, data, _ in modules:
        blocks = [data[i:i + BLOCK_SIZE] for i in range(0, len(data), BLOCK_SIZE)] or [b""]
        for number, block in enumerate(blocks):
            body = struct.pack(">HBBH", module, 1, 0xFF, number) + block
            out.append(section(0x3C, module, 1, number & 0xFF, (len(blocks) - 1) & 0xFF,
                               dsmcc_message(0x1003, tree.carousel_id, body)))
    return out


def pat_of(transport_stream_id, programmes):
    """programmes: (service id, PMT PID) of each service."""
    body = b"".join(struct.pack(">HH", sid, 0xE000 | pid) for sid, pid in programmes)
    return section(0x00, transport_stream_id, 0, 0, 0, body)


def pat(args):
    return pat_of(args.transport_stream_id, [(args.service_id, PMT_PID)])


def carousel_stream(pid, component_tag, carousel_id, data_broadcast_id, selector=b""):
    """A PMT entry for a carousel's stream (type 0x0B): its stream identifier, carousel identifier
    and data broadcast id descriptors."""
    descriptors = (bytes([0x52, 1, component_tag]) + bytes([0x13, 5]) + struct.pack(">IB", carousel_id, 0) +
                   bytes([0x66, 2 + len(selector)]) + struct.pack(">H", data_broadcast_id) + selector)
    return struct.pack(">BHH", 0x0B, 0xE000 | pid, 0xF000 | len(descriptors)) + descriptors


def pmt_of(service_id, streams, pcr_pid=0x1FFF):
    """streams: PMT entries (stream type, PID, descriptors) already packed."""
    return section(0x02, service_id, 0, 0, 0, struct.pack(">HH", 0xE000 | pcr_pid, 0xF000) + b"".join(streams))


def audio_stream(pid):
    return struct.pack(">BHH", 0x03, 0xE000 | pid, 0xF000)


def video_stream(pid):
    return struct.pack(">BHH", 0x02, 0xE000 | pid, 0xF000)


def pmt(args):
    boot = struct.pack(">HBB", 0x0101, 0, 0)  # the UK profile's boot application
    video = [video_stream(args.video_pid)] if args.video_pid is not None else []
    return pmt_of(args.service_id, video + [audio_stream(AUDIO_PID), carousel_stream(args.pid, args.component_tag, args.carousel_id, 0x0106, boot)])


def sdt_of(network_id, transport_stream_id, services):
    """services: (service id, name) of each television service."""
    provider = b"Quolt tests"
    body = struct.pack(">HB", network_id, 0xFF)
    for service_id, name in services:
        name = name.encode("latin-1")
        service = bytes([0x48, 3 + len(provider) + len(name), 0x01, len(provider)]) + provider + bytes([len(name)]) + name
        body += struct.pack(">HBH", service_id, 0xFC, 0x8000 | len(service)) + service
    return section(0x42, transport_stream_id, 0, 0, 0, body)


def sdt(args):
    return sdt_of(args.network_id, args.transport_stream_id, [(args.service_id, args.name)])


# ----------------------------------------------------------------------------------------------
# Transport packets


class Packetiser:
    def __init__(self):
        self.counters = {}
        self.out = bytearray()

    def put(self, pid, sec):
        data = b"\0" + sec  # pointer field: the section starts the payload
        first = True
        while data:
            chunk, data = data[:184], data[184:]
            cc = self.counters.get(pid, 0)
            self.counters[pid] = (cc + 1) & 0x0F
            head = struct.pack(">BHB", 0x47, (0x4000 if first else 0) | pid, 0x10 | cc)
            self.out += head + chunk + b"\xFF" * (184 - len(chunk))
            first = False


def interleave(tables, sections, packets):
    """The tables ((PID, section) each) between every four of the sections ((PID, section) each)
    and after the last, then null packets up to `packets` packets."""
    p = Packetiser()
    for i, (pid, sec) in enumerate(sections):
        if i % 4 == 0:
            for table_pid, table in tables:
                p.put(table_pid, table)
        p.put(pid, sec)
    for pid, table in tables:
        p.put(pid, table)
    while len(p.out) < 188 * packets:
        p.out += struct.pack(">BHB", 0x47, 0x1FFF, 0x10) + b"\xFF" * 184
    return bytes(p.out)


def multiplex(args, sections):
    tables = [(PAT_PID, pat(args)), (PMT_PID, pmt(args)), (SDT_PID, sdt(args))]
    return interleave(tables, [(args.pid, sec) for sec in sections], args.packets)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("tree")
    parser.add_argument("out")
    number = lambda text: int(text, 0)  # noqa: E731
    parser.add_argument("--service-id", type=number, default=4660)
    parser.add_argument("--transport-stream-id", type=number, default=0x4001)
    parser.add_argument("--network-id", type=number, default=0x233A)
    parser.add_argument("--name", default="MHEG TEST")
    parser.add_argument("--carousel-id", type=number, default=7)
    parser.add_argument("--component-tag", type=number, default=0x42)
    parser.add_argument("--pid", type=number, default=0x200)
    parser.add_argument("--zlib", action="store_true")
    parser.add_argument("--packets", type=number, default=200)
    parser.add_argument("--video-pid", type=number, default=None)
    args = parser.parse_args(argv)
    if not os.path.isdir(args.tree):
        print("mheg_carousel.py: %s is not a folder" % args.tree, file=sys.stderr)
        return 2
    tree = Tree(args.tree, args.carousel_id, args.component_tag)
    with open(args.out, "wb") as f:
        f.write(multiplex(args, carousel_sections(tree, args.zlib)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
