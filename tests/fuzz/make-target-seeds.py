#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets beside the SI one (corpus-<name>/).

  make-target-seeds.py <folder of the compiled PC profiles, build/<type>/profile/pc>

Seeds: the PC product's compiled profiles and a damaged copy; data-store blocks with segments
of every state; boot-loader environments like the box's; headend texts of every delivery system;
name-value files; URIs; transport-stream packets carrying sections every way the assembler
meets them; service-list files of every network (a name in a single-byte character set among
them), cut short, without a version or without a service. Run again after a format changes; the
files are committed.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus-" + target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


def profiles(folder):
    for name in ("hwprofile.bin", "swprofile.bin"):
        data = open(os.path.join(folder, name), "rb").read()
        write("profile_image", name, data)
        write("profile_image", "cut-" + name, data[: len(data) // 2])


def segment(state, client, key, value):
    words = (len(value) + 3) // 4 + 6
    padded = value + b"\0" * ((words - 6) * 4 - len(value))
    body = struct.pack("<I", len(value)) + padded
    check = 0
    for i in range(0, len(body), 4):
        check ^= struct.unpack("<I", body[i:i + 4])[0]
    return struct.pack("<IIIII", state, words, client, key, check) + body


def data_store():
    in_use = struct.pack("<II", 0xEEEEEEEE, 0)
    valid, deleted, allocated = 0xCCCCCCCC, 0x88888888, 0xEEEEEEEE
    block0 = in_use + segment(valid, 1, 1, b"value one") + segment(deleted, 1, 2, b"old") + \
        segment(valid, 2, 7, b"\x01\x02\x03\x04") + segment(allocated, 3, 3, b"cut")
    block1 = struct.pack("<II", 0xEEEEEEEE, 1) + segment(valid, 1, 1, b"second copy") + segment(valid, 0, 5, b"")
    ops = bytes([0x05, 0x64, 0x80, 0xC1, 0x2A, 0xE0, 0x61, 0x9C, 0xA3, 0x10] * 3 + [0x40, 0x60])
    write("data_store", "two-blocks", struct.pack(">H", len(block0)) + block0 + block1 + ops)
    write("data_store", "marked", struct.pack(">H", 8) + struct.pack("<II", 0xCCCCCCCC, 0) + block1 + ops)
    write("data_store", "empty", b"\0\0" + ops)


def variable(name, value):
    data = b"\0" + name + b"=" + value
    return bytes([1, len(data)]) + data


def boot_environment():
    env = variable(b"BOOT_DEVICE", b"flash0.kernel") + bytes([2, 0, 3]) + b"kkk" + \
        variable(b"ETH0_HWADDR", b"00:11:22:33:44:55") + bytes([3, 4]) + b"misc" + \
        variable(b"STARTUP", b"boot -z -elf flash0.kernel:") + b"\0"
    write("boot_environment", "box", env)
    write("boot_environment", "duplicate", variable(b"A", b"1") + variable(b"B", b"2") + variable(b"A", b"33") + b"\0")
    write("boot_environment", "empty", b"\0")


def headend():
    write("headend", "all-systems",
          "lock-delay-ms 100\n"
          "# system  kHz     key=value ...\n"
          "T2        474000  bandwidth=8 plp=0,1 strength=84 quality=92 file=a.ts\n"
          "T         506000  bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k hierarchy=none cell=5 file=a.ts\n"
          "C         346000  symbolrate=6900 file=a.ts bitrate=4000000\n"
          "S2        11778000 symbolrate=27500 polarisation=V position=19.2E file=a.ts\n"
          "S         10744000 symbolrate=22000 polarisation=H position=30W ifagc=100 rfain=20 file=a.ts\n")
    write("headend", "t2-signalling",
          "T2 490000 bandwidth=7 constellation=256qam coderate=3/5 guard=19/256 fft=32k pilot=7 plp=3,1,2 file=a.ts\n")
    write("headend", "faulty", "lock-delay-ms 2000\nT 506000 bandwith=8 file=a.ts\n")
    write("headend", "satellite-dish",
          "dish port1=19.2E port2=13.0E burstA=19.2E burstB=28.2E lnb=9750,10600,11700 single-cable=no\n"
          "S2 12012000 symbolrate=29700 polarisation=V position=19.2E modulation=qpsk coderate=5/6 file=a.ts\n"
          "S2 12012000 symbolrate=29700 polarisation=V position=13.0E modulation=8psk coderate=9/10 file=a.ts\n"
          "S 10744000 symbolrate=22000 polarisation=H position=28.2E modulation=qpsk coderate=7/8 file=a.ts\n")
    write("headend", "single-cable-dish", "dish single-cable=yes snr-step=0 lnb=10750\n"
          "S2 11303000 symbolrate=27500 polarisation=V position=19.2E file=a.ts\n")


def name_values():
    write("name_values", "network", "Gateway=10.0.0.1\ndns = 10.0.0.2\r// comment=1\nmtu=1500 trailing\n"
          "ip=255.255.255.255\nmask=0.0.0.0\nurl=http://a/b?c=d&e=(f),g;h\\i:j\n")
    write("name_values", "long-token", "k" * 300 + "=" + "v" * 300 + "\nshort=1\n")
    write("name_values", "no-line-end", "a=b\nlast=unterminated")


def uri():
    for i, text in enumerate([
            "http://user:pw@example.com:8080/a/b/../c?q=1&r=%20#frag",
            "https://[2001:db8::1]:443/index.html",
            "dvb://233a.1004.1044;3f@2023-01-01T10:00:00Z--PT01H00M",
            "crid://bbc.co.uk/abc123",
            "mailto:someone@example.com",
            "file:///etc/hostname",
            "x:/a?",
            "urn:isbn:0451450523",
            "http://[v7.abc]/",
            "http://%zz/",
    ]):
        write("uri", "uri-%02d" % i, text)


def mpeg_crc(data):
    crc = 0xFFFFFFFF
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if crc & 0x80000000 else (crc << 1) & 0xFFFFFFFF
    return crc


def long_section(table_id, extension, body):
    length = len(body) + 9
    head = bytes([table_id, 0xB0 | (length >> 8), length & 0xFF, extension >> 8, extension & 0xFF, 0xC1, 0, 0]) + body
    return head + struct.pack(">I", mpeg_crc(head))


def packets(sections, split_at=None):
    """The sections packed back to back from one pointer field, cut into packets."""
    stream = b"".join(sections)
    out = b""
    counter = 0
    first = True
    while stream:
        take = 183 if first else 184
        payload = (b"\0" if first else b"") + stream[:take]
        stream = stream[take:]
        header = bytes([0x47, 0x41 if first else 0x01, 0x00, 0x10 | counter])
        out += header + payload + b"\xff" * (184 - len(payload))
        counter = (counter + 1) & 15
        first = False
    return out


def section_reassembly():
    pat = long_section(0x00, 0x1234, bytes([0, 1, 0xE1, 0]) + bytes([0, 2, 0xE2, 0]))
    big = long_section(0x42, 7, bytes(range(256)) * 3)
    write("section_reassembly", "one-pat", packets([pat]))
    write("section_reassembly", "packed", packets([pat, pat, pat]))
    write("section_reassembly", "spanning", packets([big, pat]))
    lost = bytearray(packets([big]))
    lost[188 + 3] = (lost[188 + 3] & 0xF0) | 9  # a continuity jump
    write("section_reassembly", "continuity", bytes(lost))


def service_list_file():
    head = ('<?xml version="1.0" encoding="UTF-8"?>\n<ServiceDiscovery xmlns:dvb="urn:dvb:ipisdns:2006" '
            'xmlns:tva="urn:tva:metadata:2005"><dvb:BroadcastDiscovery DomainName="tv.example" Version="%s">'
            '<dvb:ServiceList>')
    tail = "</dvb:ServiceList></dvb:BroadcastDiscovery></ServiceDiscovery>\n"
    services = [
        '<dvb:SingleService><dvb:ServiceLocation Network="DVB-IP"><dvb:IPMulticastAddress Address="239.1.1.1" '
        'Port="5000"/></dvb:ServiceLocation><dvb:TextualIdentifier ServiceName="One"/>'
        '<dvb:DVBTriplet OrigNetId="8916" TSId="4100" ServiceId="1"/><dvb:LogicalChannelNumber ChannelNumber="1"/>'
        '<dvb:SI ServiceType="1" ServiceLocked="0"><dvb:Name Language="eng">One</dvb:Name>'
        '<dvb:ContentGenre>3</dvb:ContentGenre></dvb:SI><dvb:VideoAttributes><tva:Coding href="x"/>'
        '</dvb:VideoAttributes></dvb:SingleService>',
        '<dvb:SingleService><dvb:ServiceLocation Network="DVB-S"><dvb:TunerConfiguration Frequency="11778000" '
        'Polarisation="H" SymbolRate="27500" DiSEqC="1" Satelite="19.2E" Modulation="8PSK" Band="Ku"/>'
        '</dvb:ServiceLocation><dvb:TextualIdentifier ServiceName="Sat"/></dvb:SingleService>',
        '<dvb:SingleService><dvb:ServiceLocation Network="DVB-T"><dvb:TunerConfiguration Frequency="618000"/>'
        '</dvb:ServiceLocation><dvb:SI><dvb:Name>T\xe9l\xe9 &amp; &#x20AC;</dvb:Name></dvb:SI></dvb:SingleService>',
        '<dvb:SingleService><dvb:ServiceLocation Network="Analog"><dvb:TunerConfiguration Frequency="471250" '
        'TVSystem="BG"/></dvb:ServiceLocation></dvb:SingleService>',
    ]
    write("service_list_file", "every-network", head % "5" + "".join(services) + tail)
    write("service_list_file", "no-version", (head % "5").replace(' Version="5"', "") + services[0] + tail)
    write("service_list_file", "no-services", head % "2" + tail)
    write("service_list_file", "bom-latin1", "\xef\xbb\xbf" + head % "7" + services[2] + tail)
    whole = head % "9" + "".join(services) + tail
    write("service_list_file", "cut", whole[: len(whole) // 2])


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    profiles(sys.argv[1])
    data_store()
    boot_environment()
    headend()
    name_values()
    uri()
    section_reassembly()
    service_list_file()


if __name__ == "__main__":
    main()
