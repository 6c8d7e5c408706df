#!/usr/bin/env python3
"""Writes the developers' HbbTV test multiplex, or their test application's page alone.

    hbbtv-test-stream.py [--ait-version 1|2] [--packets N] OUT.ts
    hbbtv-test-stream.py --page OUT.html [--title TEXT]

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

The test application's page (a.html, b.html, or --page) sets its key set to red, green and the
arrows once loaded, logs "test application <title>: keyset <value>" and every key it gets
("test application <title>: key <code>") to the console, shows the last key, and turns its
panel red on the red key (403).
"""
import argparse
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


def carousel(files, carousel_id, component_tag):
    with tempfile.TemporaryDirectory() as folder:
        for name, content in files:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content)
        return mc.carousel_sections(mc.Tree(folder, carousel_id, component_tag), False)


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


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("out", nargs="?")
    parser.add_argument("--ait-version", type=int, choices=(1, 2), default=1)
    parser.add_argument("--packets", type=int, default=2400)
    parser.add_argument("--page", help="writes the test application's page to this file instead")
    parser.add_argument("--title", default="A")
    args = parser.parse_args(argv)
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
