#!/usr/bin/python3
"""Writes the sections of over-air software update signalling and carousels, for the tests.

Written from the standards (ISO/IEC 13818-6 download messages, ETSI TS 102 006 system software
update with its update notification table, the UK over-air download's manufacturer structures),
with struct and crcmod only, so that the tests meet the receiver's parsers with bytes of an
independent writer.

    ssu_carousel.py case NAME OUT       one named case (below) as a sections file
    ssu_carousel.py seeds KIND DIR      seed files of a fuzz target (unt, ssu_dsi, ssu_dii, uk_dsi)
    ssu_carousel.py carousel KIND OUT DCF FILE [FILE...]
                                        a whole carousel (KIND ssu, unt or ukoad) carrying the
                                        signed DCF and the image files: DSI, DII, DDB sections
                                        (and a UNT section for unt, with the texts and windows
                                        of UNT_TEXTS and UNT_SCHEDULES); a UK OAD's DSI names
                                        the DCF by its "Target=" line
    ssu_carousel.py carousel --receiver OUI MODEL VERSION KIND OUT DCF FILE [FILE...]
                                        the same for a receiver of that OUI and hardware model
                                        (hexadecimal), announcing software VERSION (hexadecimal)

A sections file holds records of a 2-byte big-endian PID, a 2-byte length and the section.
"""
import datetime
import os
import struct
import sys

import crcmod.predefined

CRC32 = crcmod.predefined.mkCrcFun("crc-32-mpeg")

# The receiver's identity as the tests' host stand-ins know it.
OUI = 0x0A1B2C
OTHER_OUI = 0x0D0E0F
MODEL = 0x0102
HW_VERSION = 0x0003
DCF_NAME = b"QUOLT-DVBT2-01"
SSU_PID = 0x0500
UNT_PID = 0x0501


# ---- sections ----

def psi_section(table_id, extension, version, number, last, body):
    length = 5 + len(body) + 4
    head = struct.pack(">BHHBBB", table_id, 0xB000 | length, extension, 0xC1 | (version << 1), number, last)
    section = head + body
    return section + struct.pack(">I", CRC32(section))


def dsmcc_message(message_id, transaction_id, body, discriminator=0x11):
    return struct.pack(">BBHIBBH", discriminator, 0x03, message_id, transaction_id, 0xFF, 0, len(body)) + body


def control_section(message_id, transaction_id, body, version=0):
    return psi_section(0x3B, transaction_id & 0xFFFF, version, 0, 0, dsmcc_message(message_id, transaction_id, body))


def ddb_sections(download_id, module_id, module_version, data, block_size, version=0):
    out = []
    blocks = max(1, (len(data) + block_size - 1) // block_size)
    for n in range(blocks):
        block = data[n * block_size:(n + 1) * block_size]
        body = struct.pack(">HBBH", module_id, module_version, 0xFF, n) + block
        message = struct.pack(">BBHIBBH", 0x11, 0x03, 0x1003, download_id, 0xFF, 0, len(body)) + body
        out.append(psi_section(0x3C, module_id, module_version & 0x1F, n & 0xFF, (blocks - 1) & 0xFF, message))
    return out


def records(pid_sections):
    return b"".join(struct.pack(">HH", pid, len(s)) + s for pid, s in pid_sections)


# ---- compatibility descriptors ----

def compat_entry(kind, oui, model, version, subs=b""):
    body = struct.pack(">B", 1) + oui.to_bytes(3, "big") + struct.pack(">HH", model, version) + struct.pack(
        ">B", 0 if not subs else 1) + subs
    return struct.pack(">BB", kind, len(body)) + body


def compatibility(entries):
    inner = struct.pack(">H", len(entries)) + b"".join(entries)
    return struct.pack(">H", len(inner)) + inner


def receiver_compatibility(software_version, oui=OUI, model=MODEL):
    return compatibility([compat_entry(1, oui, model, HW_VERSION), compat_entry(2, oui, model, software_version)])


# ---- descriptors ----

def descriptor(tag, body):
    return struct.pack(">BB", tag, len(body)) + body


def mjd_bcd(mjd, h, m, s):
    bcd = lambda v: ((v // 10) << 4) | (v % 10)
    return struct.pack(">HBBB", mjd, bcd(h), bcd(m), bcd(s))


def scheduling(start, end, final=0, periodic=0, units=(0, 0, 0), period=0, duration=0, cycle=0):
    flags = (final << 7) | (periodic << 6) | (units[0] << 4) | (units[1] << 2) | units[2]
    return descriptor(0x01, start + end + struct.pack(">BBBB", flags, period, duration, cycle))


def update(flag, method=0, priority=0):
    return descriptor(0x02, struct.pack(">B", (flag << 6) | (method << 2) | priority))


def location(tag, broadcast_id=0x000A):
    return descriptor(0x03, struct.pack(">HH", broadcast_id, tag))


def message(number, last, language, text):
    return descriptor(0x04, struct.pack(">B", (number << 4) | last) + language + text)


def subgroup(tag24, tag16):
    return descriptor(0x0B, tag24.to_bytes(3, "big") + struct.pack(">H", tag16))


def loop12(descriptors):
    body = b"".join(descriptors)
    return struct.pack(">H", 0xF000 | len(body)) + body


# ---- update notification table ----

def unt_section(platforms, common=(), version=0, number=0, last=0, oui=OUI, action=0x01):
    body = oui.to_bytes(3, "big") + b"\x00" + loop12(common)
    for compat, target, operational in platforms:
        loops = loop12(target) + loop12(operational)
        body += compat + struct.pack(">H", len(loops)) + loops
    extension = (action << 8) | ((oui >> 16) ^ (oui >> 8) ^ oui) & 0xFF
    return psi_section(0x4B, extension, version, number, last, body)


# ---- download messages ----

def ssu_dsi(groups, version=0, transaction_id=0x80000000):
    """groups: (group id, group size, compatibility bytes, group info bytes)."""
    private = struct.pack(">H", len(groups))
    for gid, size, compat, info in groups:
        private += struct.pack(">II", gid, size) + compat + struct.pack(">H", len(info)) + info + struct.pack(">H", 0)
    body = b"\xff" * 20 + struct.pack(">H", 0) + struct.pack(">H", len(private)) + private
    return control_section(0x1006, transaction_id, body, version)


def dii(download_id, block_size, modules, transaction_id=0x80000002, private=b""):
    """modules: (module id, size, version, module info bytes)."""
    body = struct.pack(">IHBBIIHH", download_id, block_size, 0, 0, 0, 0, 0, len(modules))
    for mid, size, version, info in modules:
        body += struct.pack(">HIBB", mid, size, version, len(info)) + info
    body += struct.pack(">H", len(private)) + private
    return control_section(0x1002, transaction_id, body)


def compressed(method, size):
    return descriptor(0x09, struct.pack(">BI", method, size))


def biop_module_info(tag=1, timeout=0xFFFFFFFF):
    """The module info of an object carousel's DII: time-outs and the BIOP_OBJECT_USE tap."""
    return struct.pack(">IIIB", timeout, 0xFFFFFFFF, 0, 1) + struct.pack(">HHHB", 0, 0x0017, tag, 0) + b"\x00"


def ior(carousel_id=1, module_id=1, key=b"\x00\x00\x00\x01", tag=1, transaction_id=0x80000002):
    location = struct.pack(">IHBBB", carousel_id, module_id, 1, 0, len(key)) + key
    binder = struct.pack(">BHHHBHII", 1, 0, 0x0016, tag, 10, 1, transaction_id, 0xFFFFFFFF)
    components = (struct.pack(">IB", 0x49534F50, len(location)) + location + struct.pack(">IB", 0x49534F40, len(binder))
                  + binder)
    profile = struct.pack(">BB", 0, 2) + components
    return struct.pack(">I", 4) + b"srg\x00" + struct.pack(">III", 1, 0x49534F06, len(profile)) + profile


def mis(oui, version_id, subs):
    body = oui.to_bytes(3, "big") + struct.pack(">I", version_id) + subs
    return struct.pack(">BH", 0xE0, len(body)) + body


def user_information(name):
    return struct.pack(">BB", 0x03, len(name)) + name


def uk_dsi(entries, version=0):
    user = b"".join(entries)
    private = ior() + struct.pack(">BB", 0, 0) + struct.pack(">H", len(user)) + user
    body = b"\xff" * 20 + struct.pack(">H", 0) + struct.pack(">H", len(private)) + private
    return control_section(0x1006, 0x80000000, body, version)


# ---- program map tables ----

def pmt(streams, program=0x1001, version=0):
    """streams: (stream type, PID, descriptors)."""
    body = struct.pack(">HH", 0xE000 | 0x100, 0xF000)
    for stream_type, pid, descriptors in streams:
        info = b"".join(descriptors)
        body += struct.pack(">BHH", stream_type, 0xE000 | pid, 0xF000 | len(info)) + info
    return psi_section(0x02, program, version, 0, 0, body)


def ssu_broadcast_id(update_type, oui=0x00015A):
    entry = oui.to_bytes(3, "big") + struct.pack(">BBB", 0xF0 | update_type, 0xC0, 0)
    return descriptor(0x66, struct.pack(">HB", 0x000A, len(entry)) + entry)


def ukoad_broadcast_id():
    return descriptor(0x66, struct.pack(">H", 0x0111))


# ---- named cases of the parser tests ----

def start_end():
    return mjd_bcd(60000, 0, 0, 0), mjd_bcd(60002, 0, 0, 0)


def cases():
    s, e = start_end()
    plat = receiver_compatibility(0x0105)
    other = compatibility([compat_entry(1, OTHER_OUI, 9, 9)])
    c = {}
    c["unt-simple"] = [unt_section([(plat, [], [update(0), message(0, 0, b"eng", b"New software")])])]
    c["unt-action2"] = [unt_section([(plat, [], [update(0)])], action=0x02)]
    c["unt-other-oui"] = [unt_section([(plat, [], [update(0)])], oui=OTHER_OUI)]
    c["unt-no-platform"] = [unt_section([(other, [], [update(0)])])]
    c["unt-second-platform"] = [unt_section([(other, [], [update(1)]), (plat, [], [update(1)])])]
    c["unt-two-sections"] = [
        unt_section([(plat, [], [message(0, 1, b"eng", b"Part one ")])], number=0, last=1),
        unt_section([(plat, [], [message(1, 1, b"eng", b"part two")])], number=1, last=1)]
    c["unt-two-sections-v1"] = [
        unt_section([(plat, [], [message(0, 0, b"eng", b"Version one")])], version=1, number=0, last=1),
        unt_section([(plat, [], [update(1)])], version=1, number=1, last=1)]
    c["unt-platform-hides-common"] = [unt_section(
        [(plat, [], [scheduling(s, e)])],
        common=[scheduling(s, e), scheduling(s, e), scheduling(s, e), message(0, 0, b"eng", b"Common text"),
                update(1), location(0x0033)])]
    c["unt-messages"] = [unt_section([(plat, [], [
        message(0, 2, b"eng", b"One "), message(0, 0, b"deu", b"Eins"), message(1, 2, b"eng", b"two "),
        message(2, 2, b"eng", b"three")])])]
    c["unt-periodic"] = [unt_section([(plat, [], [scheduling(s, e, periodic=1, units=(2, 1, 1), period=1, duration=10,
                                                             cycle=2)])])]
    c["unt-location-subgroup"] = [unt_section([(plat, [], [location(0x0042), subgroup(OUI, 0x0007)])])]
    # A descriptor whose length runs past its loop: the section is rejected.
    bad = unt_section([(plat, [], [update(0)])])
    body = bytearray(bad[:-4])
    body[-2] = 0x40  # the update descriptor claims 64 bytes
    c["unt-overrun"] = [bytes(body) + struct.pack(">I", CRC32(bytes(body)))]
    # A common loop length past the section.
    bad = bytearray(unt_section([(plat, [], [])])[:-4])
    bad[12] = 0xFF
    c["unt-common-overrun"] = [bytes(bad) + struct.pack(">I", CRC32(bytes(bad)))]

    c["dsi-accepted"] = [ssu_dsi([(0x00010001, 10, plat, b""), (0x00010002, 20, plat, b"")])]
    c["dsi-other"] = [ssu_dsi([(0x00010002, 20, other, b"")])]
    c["dsi-subgroup"] = [ssu_dsi([(0x00010002, 20, plat, subgroup(OUI, 0x0006)),
                                  (0x00010003, 20, receiver_compatibility(0x0106), subgroup(OUI, 0x0007))])]
    dsi = bytearray(ssu_dsi([(0x00010002, 20, plat, b"")])[:-4])
    dsi[-2:] = b"\x40\x00"  # the group's skipped bytes claim 16 KiB
    c["dsi-overrun"] = [bytes(dsi) + struct.pack(">I", CRC32(bytes(dsi)))]

    c["dii-modules"] = [dii(0x10, 4066, [(1, 1000, 1, b""), (2, 100, 1, compressed(8, 5000)), (3, 0, 1, b""),
                                         (4, 800, 1, compressed(8, 500))])]
    d = bytearray(dii(0x10, 4066, [(1, 1000, 1, compressed(8, 5000))])[:-4])
    d[20 + 20 + 7] = 0x40  # the module info length claims 64 bytes
    c["dii-overrun"] = [bytes(d) + struct.pack(">I", CRC32(bytes(d)))]

    name = user_information(DCF_NAME)
    structures = [mis(OUI, 0x0200 + n, name) for n in range(12)]
    c["ukdsi-twelve"] = [uk_dsi(structures)]
    c["ukdsi-user-info"] = [uk_dsi([mis(OUI, 7, struct.pack(">BB", 0x03, 0) + struct.pack(">BB", 0x01, 1) + b"x" + name),
                                    mis(OUI, 8, struct.pack(">B", 0xF0) + name),
                                    mis(OTHER_OUI, 9, user_information(b"OTHER-BOX"))])]
    u = bytearray(uk_dsi([mis(OUI, 1, name)])[:-4])
    u[-len(name) - 7 - 2:-len(name) - 7] = b"\x10\x00"  # the structure claims 4 KiB
    c["ukdsi-overrun"] = [bytes(u) + struct.pack(">I", CRC32(bytes(u)))]
    # The receiver of the software profile the tests attach (OUI 0009E5, DCF name quolt_box.dcf).
    receiver = b"/0009E5/quolt_box.dcf"
    c["ukdsi-receiver"] = [uk_dsi([mis(0x0009E5, 300, user_information(receiver)),
                                   mis(OUI, 200, user_information(receiver)),
                                   mis(0x0009E5, 301, user_information(b"/0009E5/other_box.dcf"))])]
    c["ukdsi-receiver-v1"] = [uk_dsi([mis(0x0009E5, 302, user_information(receiver))], version=1)]
    c["dsi-accepted-v1"] = [ssu_dsi([(0x00010002, 20, plat, b"")], version=1)]
    c["dsi-accepted-v1-tid2"] = [ssu_dsi([(0x00010002, 20, plat, b"")], version=1, transaction_id=0x80000002)]
    video = (0x02, 0x0100, [])
    c["pmt-ssu"] = [pmt([video, (0x0B, SSU_PID, [ssu_broadcast_id(1)])])]
    c["pmt-ssu-moved"] = [pmt([video, (0x0B, 0x0502, [ssu_broadcast_id(1)])], version=1)]
    c["pmt-unt"] = [pmt([video, (0x0B, UNT_PID, [ssu_broadcast_id(2)])])]
    c["pmt-ukoad"] = [pmt([video, (0x0B, SSU_PID, [ukoad_broadcast_id()])])]
    c["pmt-none"] = [pmt([video])]
    return c


def write_case(name, out):
    sections = cases()[name]
    pid = UNT_PID if sections[0][0] == 0x4B else SSU_PID
    with open(out, "wb") as f:
        f.write(records([(pid, s) for s in sections]))


def write_seeds(kind, folder):
    os.makedirs(folder, exist_ok=True)
    prefix = {"unt": "unt-", "ssu_dsi": "dsi-", "ssu_dii": "dii-", "uk_dsi": "ukdsi-"}[kind]
    for name, sections in sorted(cases().items()):
        if name.startswith(prefix):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(b"".join(sections))


# ---- whole carousels ----

def mjd(year, month, day):
    return (datetime.date(year, month, day) - datetime.date(1858, 11, 17)).days


# What the UNT of a carousel announces: an English text in two parts and a Welsh one; a window
# from 18 December 2026 02:00 to 15 January 2027 04:00 that opens daily for 2 hours with a
# 15-minute cycle, and a last one-off window on 20 January 2027 from 01:30 to 03:00.
UNT_TEXTS = [message(0, 1, b"eng", b"New receiver software, "), message(0, 0, b"cym", b"Meddalwedd newydd"),
             message(1, 1, b"eng", b"version 2.0")]
UNT_SCHEDULES = [scheduling(mjd_bcd(mjd(2026, 12, 18), 2, 0, 0), mjd_bcd(mjd(2027, 1, 15), 4, 0, 0), periodic=1,
                            units=(3, 2, 1), period=1, duration=2, cycle=15),
                 scheduling(mjd_bcd(mjd(2027, 1, 20), 1, 30, 0), mjd_bcd(mjd(2027, 1, 20), 3, 0, 0), final=1)]


def dcf_target(dcf):
    """The name a DCF's first line gives ("Target=NAME"), else the writer's own DCF name."""
    first = dcf.split(b"\r\n", 1)[0]
    return first[len(b"Target="):] if first.startswith(b"Target=") else DCF_NAME


def carousel(kind, dcf, files, block_size=4066, software_version=0x0105, oui=OUI, model=MODEL):
    """The sections of a carousel carrying the DCF (a module named by its own text for SSU, the
    first module for a UK OAD) and the files as modules, in one DII."""
    modules = [dcf] + files
    out = []
    download_id = 0x00000042
    # An SSU module carries descriptors in its module info; a UK over-air download is an object
    # carousel, whose modules name the tap they travel on.
    module_info = b"" if kind in ("ssu", "unt") else biop_module_info()
    info = [(n + 1, len(m), 1, module_info) for n, m in enumerate(modules)]
    if kind in ("ssu", "unt"):
        # The group id is the transaction id of the DII that describes the group's modules.
        group = [(0x80010002, sum(len(m) for m in modules), receiver_compatibility(software_version, oui, model), b"")]
        out.append((SSU_PID, ssu_dsi(group)))
        out.append((SSU_PID, dii(download_id, block_size, info, transaction_id=0x80010002)))
        if kind == "unt":
            out.insert(0, (UNT_PID, unt_section([(receiver_compatibility(software_version, oui, model), [],
                                                  [update(1), location(0x0001)] + UNT_TEXTS + UNT_SCHEDULES)],
                                                oui=oui)))
    else:
        out.append((SSU_PID, uk_dsi([mis(oui, software_version, user_information(dcf_target(dcf)))])))
        out.append((SSU_PID, dii(download_id, block_size, info, transaction_id=0x80010002)))
    for n, m in enumerate(modules):
        for s in ddb_sections(download_id, n + 1, 1, m, block_size):
            out.append((SSU_PID, s))
    return out


def main(argv):
    if len(argv) >= 3 and argv[0] == "case":
        write_case(argv[1], argv[2])
    elif len(argv) >= 3 and argv[0] == "seeds":
        write_seeds(argv[1], argv[2])
    elif len(argv) >= 9 and argv[0] == "carousel" and argv[1] == "--receiver":
        oui, model, version = (int(v, 16) for v in argv[2:5])
        dcf = open(argv[7], "rb").read()
        files = [open(p, "rb").read() for p in argv[8:]]
        with open(argv[6], "wb") as f:
            f.write(records(carousel(argv[5], dcf, files, software_version=version, oui=oui, model=model)))
    elif len(argv) >= 5 and argv[0] == "carousel":
        dcf = open(argv[3], "rb").read()
        files = [open(p, "rb").read() for p in argv[4:]]
        with open(argv[2], "wb") as f:
            f.write(records(carousel(argv[1], dcf, files)))
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
