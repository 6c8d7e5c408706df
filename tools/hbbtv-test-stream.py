#!/usr/bin/env python3
"""Writes the developers' HbbTV test multiplex, or their test application's page alone.

    hbbtv-test-stream.py [--ait-version 1|2] [--packets N] OUT.ts
    hbbtv-test-stream.py --page OUT.html [--title TEXT]
    hbbtv-test-stream.py --into-demo MUX1.ts [--event-version N]

The multiplex (original network 0x233A, transport stream 0x4002) carries four television
services, each with a PMT naming an audio PID that carries nothing, and a TDT:

  0x1301 "HBBTV ONE"     AIT on PID 0x111 (stream type 5) and an object carousel on PID 0x112
                          (component tag 0x31, carousel 1, data broadcast id 0x0123) holding
                          "a.html" and "b.html";
  0x1302 "HBBTV TWO"     AIT on PID 0x121 and a carousel on PID 0x122 (tag 0x32, carousel 2)
                          holding "b.html";
  0x1303 "HBBTV NONE"    no AIT;
  0x1304 "HBBTV SILENT"  a PMT naming an AIT on PID 0x141 that carries no section.

The AITs (application type 0x0010, organisation 0x1A1) each come in two sections, the second
only once a loop, after everything else, so that a receiver has the whole table only then:

  HBBTV ONE, version 1:  section 0: application 1 ("A", a.html) AUTOSTART, service-bound;
                         section 1: application 2 ("B", b.html) PRESENT, not service-bound;
  HBBTV ONE, version 2:  section 0: application 1 KILL; section 1: application 2 AUTOSTART;
  HBBTV TWO, version 1:  section 0: application 2 AUTOSTART (from its own carousel), not
                         service-bound; section 1: application 3 ("C", b.html) PRESENT.

Every section fills one transport packet, so the files of both versions have the same packets
in the same places: a file played in a loop can be written over in place with the other version
and a receiver sees the AIT change on its next pass. Null packets make the file --packets long
(2400 by default, 1.8 s at 2 Mbit/s): a player that reads it through a buffer of 1024 packets
reads it anew on each pass, where a file within one buffer would play from the buffer for ever.

With --into-demo the test application goes on the demo broadcast instead, onto "Quolt One" of
its first multiplex (tools/make-demo-broadcast.sh --hbbtv): its PMT gains an AIT on PID 0x113
(application 1, "A", a.html, AUTOSTART and service-bound), an object carousel on PID 0x114 (tag
0x31, carousel 1) holding "a.html" and the stream event object "events" (events "a" id 1 and "b"
id 2, carried by tag 0x32), and DSM-CC stream descriptors on PID 0x115 (tag 0x32): event "a"
with the private data 0x00 0xAF and event "b" with 0x0B, both of --event-version (1 by default),
each eight times a loop. Their packets take null packets of the file, each PID's a
multiple of 16 so that the continuity counters run on over the loop. On a file that carries them
already only the stream descriptors are written anew in place, of the version given: a receiver
playing it in a loop sees each event once more.

The test application's page (a.html, b.html, or --page) sets its key set to red, green and the
arrows once loaded, logs "test application <title>: keyset <value>" and every key it gets
("test application <title>: key <code>") to the console, shows the last key, and turns its
panel red on the red key (403).
"""
import argparse
import math
import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "tests", "support"))
import mheg_carousel as mc  # noqa: E402

NETWORK_ID, TRANSPORT_STREAM_ID = 0x233A, 0x4002
ORGANISATION = 0x1A1
HBBTV_APPLICATION_TYPE = 0x0010
HBBTV_DATA_BROADCAST_ID = 0x0123

PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Quolt test application %(title)s</title>
<style>
body { margin: 0; background: transparent; }
#panel { position: absolute; left: 120px; top: 90px; width: 560px; height: 180px; padding: 30px;
         background: #1d3a6b; color: #ffffff; font: 40px sans-serif; }
</style></head>
<body>
<object type="application/oipfApplicationManager" id="appMgr"></object>
<div id="panel">Quolt test application %(title)s<br><span id="key">no key yet</span></div>
<script>
document.addEventListener('DOMContentLoaded', function () {
  var name = 'test application %(title)s';
  var app = document.getElementById('appMgr').getOwnerApplication(document);
  var keys = app.privateData.keyset;
  keys.setValue(keys.RED | keys.GREEN | keys.NAVIGATION);
  console.log(name + ': keyset ' + keys.value);
  document.addEventListener('keydown', function (e) {
    console.log(name + ': key ' + e.keyCode);
    document.getElementById('key').textContent = 'key ' + e.keyCode;
    if (e.keyCode === 403) document.getElementById('panel').style.background = '#d01010';
  });
});
</script>
</body></html>
"""


def page(title):
    return (PAGE % {"title": title}).encode("utf-8")


# ----------------------------------------------------------------------------------------------
# AIT


def descriptor(tag, body):
    return bytes([tag, len(body)]) + body


def application(number, control, location, bound, label, name):
    profiles = struct.pack(">HBBB", 0x0000, 1, 1, 1)  # the basic profile, 1.1.1
    app_descriptor = (bytes([len(profiles)]) + profiles + bytes([(0x80 if bound else 0) | 0x60 | 0x1F, 1, label]))
    descriptors = (descriptor(0x00, app_descriptor) + descriptor(0x01, b"eng" + bytes([len(name)]) + name.encode()) +
                   descriptor(0x15, location.encode()))
    return struct.pack(">IHBH", ORGANISATION, number, control, 0xF000 | len(descriptors)) + descriptors


def carousel_transport(label, component_tag):
    return descriptor(0x02, struct.pack(">HBBB", 0x0001, label, 0x7F, component_tag))


def ait_section(version, number, last, component_tag, applications):
    common = carousel_transport(1, component_tag)
    loop = b"".join(applications)
    payload = struct.pack(">H", 0xF000 | len(common)) + common + struct.pack(">H", 0xF000 | len(loop)) + loop
    data = mc.section(0x74, HBBTV_APPLICATION_TYPE, version, number, last, payload)
    assert len(data) <= 183, "an AIT section fills one packet"
    return data


def ait_one(version):
    if version == 1:
        first = [application(1, 1, "a.html", True, 1, "A")]
        second = [application(2, 2, "b.html", False, 1, "B")]
    else:
        first = [application(1, 4, "a.html", True, 1, "A")]
        second = [application(2, 1, "b.html", False, 1, "B")]
    return [ait_section(version, 0, 1, 0x31, first), ait_section(version, 1, 1, 0x31, second)]


def ait_two():
    return [ait_section(1, 0, 1, 0x32, [application(2, 1, "b.html", False, 1, "B")]),
            ait_section(1, 1, 1, 0x32, [application(3, 2, "b.html", False, 1, "C")])]


# ----------------------------------------------------------------------------------------------
# The multiplex


def ait_stream(pid, version):
    signalling = descriptor(0x6F, struct.pack(">HB", HBBTV_APPLICATION_TYPE, 0xE0 | version))
    return struct.pack(">BHH", 0x05, 0xE000 | pid, 0xF000 | len(signalling)) + signalling


def carousel(files, carousel_id, component_tag, stream_events=()):
    """The carousel of the files; with stream_events ((name, id) each) a stream event object
    "events" of them too, whose events come on the component DEMO_EVENTS_TAG."""
    with tempfile.TemporaryDirectory() as folder:
        for name, content in files:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content)
        objects = [("events", list(stream_events), DEMO_EVENTS_TAG)] if stream_events else []
        return mc.carousel_sections(mc.Tree(folder, carousel_id, component_tag, objects), False)


def tdt():
    """A time and date table (2026-12-14 06:00:00 UTC); a headend with a clock rewrites it."""
    return bytes([0x70, 0x70, 0x05]) + struct.pack(">H", 61388) + bytes([0x06, 0x00, 0x00])


def multiplex(version, packets):
    services = [(0x1301, "HBBTV ONE", 0x100), (0x1302, "HBBTV TWO", 0x101), (0x1303, "HBBTV NONE", 0x102),
                (0x1304, "HBBTV SILENT", 0x103)]
    pmts = [
        mc.pmt_of(0x1301, [mc.audio_stream(0x110), ait_stream(0x111, version),
                           mc.carousel_stream(0x112, 0x31, 1, HBBTV_DATA_BROADCAST_ID)]),
        mc.pmt_of(0x1302, [mc.audio_stream(0x120), ait_stream(0x121, 1), mc.carousel_stream(0x122, 0x32, 2, HBBTV_DATA_BROADCAST_ID)]),
        mc.pmt_of(0x1303, [mc.audio_stream(0x130)]),
        mc.pmt_of(0x1304, [mc.audio_stream(0x140), ait_stream(0x141, 1)]),
    ]
    one, two = ait_one(version), ait_two()
    tables = ([(mc.PAT_PID, mc.pat_of(TRANSPORT_STREAM_ID, [(sid, pid) for sid, _, pid in services]))] +
              [(pid, pmt) for (_, _, pid), pmt in zip(services, pmts)] +
              [(mc.SDT_PID, mc.sdt_of(NETWORK_ID, TRANSPORT_STREAM_ID, [(sid, name) for sid, name, _ in services]))] +
              [(0x0014, tdt()), (0x111, one[0]), (0x121, two[0])])
    sections = ([(0x112, s) for s in carousel([("a.html", page("A")), ("b.html", page("B"))], 1, 0x31)] +
                [(0x122, s) for s in carousel([("b.html", page("B"))], 2, 0x32)] +
                [(0x111, one[1]), (0x121, two[1])])
    return mc.interleave(tables, sections, packets)


# ----------------------------------------------------------------------------------------------
# The test application on the demo broadcast's "Quolt One"

DEMO_NETWORK_ID, DEMO_TRANSPORT_STREAM_ID, DEMO_SERVICE_ID, DEMO_PMT_PID = 0x233A, 0x1001, 0x1041, 0x110
DEMO_AIT_PID, DEMO_CAROUSEL_PID, DEMO_EVENTS_PID = 0x113, 0x114, 0x115
DEMO_CAROUSEL_TAG, DEMO_EVENTS_TAG = 0x31, 0x32
DEMO_EVENTS = [("a", 1), ("b", 2)]


def stream_event_section(event_id, version, private):
    """A DSM-CC stream descriptor section (table 0x3D) carrying one stream event descriptor of
    event_id (NPT 0) with the private data given."""
    descriptor_body = struct.pack(">HII", event_id, 0xFFFFFFFE, 0) + private
    return mc.section(0x3D, event_id, version, 0, 0, bytes([0x1A, len(descriptor_body)]) + descriptor_body)


def demo_event_sections(version):
    """Sixteen sections a loop, "a" and "b" by turns."""
    a, b = stream_event_section(1, version, b"\x00\xAF"), stream_event_section(2, version, b"\x0B")
    return [a if k % 2 == 0 else b for k in range(16)]


def packets_of(pid, sec, counter):
    """The section's packets from continuity counter `counter` (a pointer field first)."""
    data, out, first = b"\0" + sec, [], True
    while data:
        chunk, data = data[:184], data[184:]
        out.append(struct.pack(">BHB", 0x47, (0x4000 if first else 0) | pid, 0x10 | (counter & 0x0F)) + chunk +
                   b"\xFF" * (184 - len(chunk)))
        counter, first = counter + 1, False
    return out


def pid_of(ts, i):
    return ((ts[i * 188 + 1] & 0x1F) << 8) | ts[i * 188 + 2]


def payload_of(ts, i):
    packet = ts[i * 188:(i + 1) * 188]
    return bytes(packet[5 + packet[4]:] if packet[3] & 0x20 else packet[4:])


def spread_packet(head, chunk):
    """A packet of the header given (PID, start flag and counter kept) carrying chunk, the rest
    adaptation-field stuffing."""
    if len(chunk) == 184:
        return bytes([head[0], head[1], head[2], (head[3] & 0x0F) | 0x10]) + chunk
    stuffing = 183 - len(chunk)
    field = bytes([stuffing]) + (b"\x00" + b"\xFF" * (stuffing - 1) if stuffing else b"")
    return bytes([head[0], head[1], head[2], (head[3] & 0x0F) | 0x30]) + field + chunk


def demo_pmt(original):
    """Quolt One's PMT section with the AIT, the carousel and the stream descriptors added."""
    length = ((original[1] & 0x0F) << 8 | original[2]) + 3
    body = original[8:length - 4]
    signalling = descriptor(0x6F, struct.pack(">HB", HBBTV_APPLICATION_TYPE, 0xE0 | 1))
    streams = (struct.pack(">BHH", 0x05, 0xE000 | DEMO_AIT_PID, 0xF000 | len(signalling)) + signalling +
               mc.carousel_stream(DEMO_CAROUSEL_PID, DEMO_CAROUSEL_TAG, 1, HBBTV_DATA_BROADCAST_ID) +
               struct.pack(">BHH", 0x0C, 0xE000 | DEMO_EVENTS_PID, 0xF000 | 3) + bytes([0x52, 1, DEMO_EVENTS_TAG]))
    version = (original[5] >> 1) & 0x1F
    return mc.section(0x02, DEMO_SERVICE_ID, version, 0, 0, body + streams)


def into_demo(path, event_version):
    with open(path, "rb") as f:
        ts = bytearray(f.read())
    count = len(ts) // 188
    if count == 0 or len(ts) % 188:
        raise SystemExit("hbbtv-test-stream.py: %s is not whole transport packets" % path)
    events = [i for i in range(count) if pid_of(ts, i) == DEMO_EVENTS_PID]
    if events:
        # Only the stream descriptors anew, in their own packets (each one packet long), the
        # bytes between them as they are. A player reads the file meanwhile, in file order: the
        # whole stretch goes in one write, so that it cannot pass the writing between two of the
        # packets and hear an event's new version before an old one further on.
        for i, sec in zip(events, demo_event_sections(event_version)):
            packet = packets_of(DEMO_EVENTS_PID, sec, ts[i * 188 + 3] & 0x0F)
            assert len(packet) == 1
            ts[i * 188:(i + 1) * 188] = packet[0]
        start, end = events[0] * 188, (events[-1] + 1) * 188
        fd = os.open(path, os.O_WRONLY)
        try:
            while start < end:
                start += os.pwrite(fd, ts[start:end], start)
        finally:
            os.close(fd)
        return 0
    # Quolt One's PMT anew in the packets of each of its sections (the demo's multiplexer spreads
    # a section over several, with adaptation-field stuffing).
    pmts = [i for i in range(count) if pid_of(ts, i) == DEMO_PMT_PID]
    starts = [k for k, i in enumerate(pmts) if ts[i * 188 + 1] & 0x40]
    for first, end in zip(starts, starts[1:] + [len(pmts)]):
        group = pmts[first:end]
        payload = b"".join(payload_of(ts, i) for i in group)
        if payload[0] != 0:
            raise SystemExit("hbbtv-test-stream.py: Quolt One's PMT does not start its packet")
        data = b"\0" + demo_pmt(payload[1:])
        if len(data) > 184 * len(group):
            raise SystemExit("hbbtv-test-stream.py: Quolt One's PMT outgrows its packets")
        share = -(-len(data) // len(group))
        for n, i in enumerate(group):
            ts[i * 188:(i + 1) * 188] = spread_packet(ts[i * 188:i * 188 + 4], data[n * share:(n + 1) * share])
    # What the three PIDs carry in a loop, as (share of the loop, PID, section): the AIT and the
    # stream descriptors sixteen times, the carousel as many times as make its packets a
    # multiple of 16 (at least twice).
    ait = ait_section(1, 0, 0, DEMO_CAROUSEL_TAG, [application(1, 1, "a.html", True, 1, "A")])
    carousel_pass = carousel([("a.html", page("A"))], 1, DEMO_CAROUSEL_TAG, DEMO_EVENTS)
    per_pass = sum(len(packets_of(0, s, 0)) for s in carousel_pass)
    passes = 16 // math.gcd(per_pass, 16)
    passes = passes if passes > 1 else 2
    due = [(k / 16, DEMO_AIT_PID, ait) for k in range(16)]
    due += [((k + 0.5) / 16, DEMO_EVENTS_PID, s) for k, s in enumerate(demo_event_sections(event_version))]
    due += [((p + n / len(carousel_pass)) / passes, DEMO_CAROUSEL_PID, s) for p in range(passes) for n, s in enumerate(carousel_pass)]
    due.sort(key=lambda d: d[0])
    nulls = [i for i in range(count) if pid_of(ts, i) == 0x1FFF]
    taken, counters, after, place = set(), {}, {}, 0
    for share, pid, sec in due:
        packets = packets_of(pid, sec, counters.get(pid, 0))
        counters[pid] = counters.get(pid, 0) + len(packets)
        start = max(after.get(pid, 0), int(share * count))
        for packet in packets:
            place = next((n for n in nulls if n >= start and n not in taken), None)
            if place is None:
                raise SystemExit("hbbtv-test-stream.py: too little room in %s for the test application" % path)
            taken.add(place)
            ts[place * 188:(place + 1) * 188] = packet
            start = place + 1
        after[pid] = start
    assert all(n % 16 == 0 for n in counters.values()), counters
    with open(path, "r+b") as f:
        f.write(ts)
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("out", nargs="?")
    parser.add_argument("--ait-version", type=int, choices=(1, 2), default=1)
    parser.add_argument("--packets", type=int, default=2400)
    parser.add_argument("--page", help="writes the test application's page to this file instead")
    parser.add_argument("--title", default="A")
    parser.add_argument("--into-demo", help="puts the test application on the demo broadcast's first multiplex, this file")
    parser.add_argument("--event-version", type=int, default=1)
    args = parser.parse_args(argv)
    if args.into_demo:
        return into_demo(args.into_demo, args.event_version & 0x1F)
    if args.page:
        with open(args.page, "wb") as f:
            f.write(page(args.title))
        return 0
    if not args.out:
        parser.error("the multiplex's file is missing")
    data = multiplex(args.ait_version, args.packets)
    # Written over in place (never truncated first), so that a receiver playing the file in a
    # loop reads whole packets of one version or the other.
    mode = "r+b" if os.path.exists(args.out) and os.path.getsize(args.out) == len(data) else "wb"
    with open(args.out, mode) as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
