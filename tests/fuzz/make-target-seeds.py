#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets beside the SI one (corpus-<name>/).

  make-target-seeds.py <folder of the compiled PC profiles, build/<type>/profile/pc>

Seeds: the PC product's compiled profiles and a damaged copy; data-store blocks with segments
of every state; boot-loader environments like the box's; headend texts of every delivery system;
name-value files; URIs; transport-stream packets carrying sections every way the assembler
meets them; service-list files of every network (a name in a single-byte character set among
them), cut short, without a version or without a service. Also: HLS playlists and the HTTP answers
of a playlist open; virtual remote records; console lines; X-Modem transfers; production
protocol uploads; stored tables of the data store and the stored reminders; lines and framed
replies of the remote test server; DVR index and information files; media heads and elementary
streams. Run again after a format changes; the files are committed.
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


def hls_playlist():
    media = ("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.000,\nseg0.ts\n"
             "#EXTINF:1.5,title\nhttp://127.0.0.1:8080/live/seg1.ts\n#EXTINF:1e300,\nseg2.ts\n#EXT-X-ENDLIST\n")
    master = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360\nlow/index.m3u8\n" \
             "#EXT-X-STREAM-INF:BANDWIDTH=2000000\nhttps://127.0.0.1/high.m3u8\n"
    write("hls_playlist", "media", media)
    write("hls_playlist", "master", master)
    write("hls_playlist", "live", "#EXTM3U\r\n#EXTINF:-5,\r\nseg0.ts\r\n#EXTINF:nan,\r\n../seg1.ts\r\n")
    packet = bytes([0x47, 0x40, 0x00, 0x10, 0x00]) + bytes(183)

    def answer(body, headers="Content-Type: application/vnd.apple.mpegurl\r\n", status="200 OK", length=True):
        head = "HTTP/1.1 %s\r\n%s" % (status, headers)
        if length:
            head += "Content-Length: %d\r\n" % len(body)
        return head.encode("latin-1") + b"\r\n" + (body if isinstance(body, bytes) else body.encode("latin-1"))

    sep = b"\n!!\n"
    write("hls_playlist", "answers-media",
          answer("#EXTM3U\n#EXTINF:1,\nseg0.ts\n#EXT-X-ENDLIST\n") + sep
          + answer(packet * 4, "Accept-Ranges: bytes\r\nContent-Type: video/mp2t\r\n"))
    write("hls_playlist", "answers-master",
          answer(master) + sep + answer("#EXTM3U\n#EXTINF:1,\nseg0.ts\n#EXTINF:1,\nseg1.ts\n#EXT-X-ENDLIST\n", length=False)
          + sep + answer(packet * 2, "Transfer-Encoding: chunked\r\n", length=False).replace(b"\r\n\r\n", b"\r\n\r\n170\r\n", 1)
          + b"\r\n0\r\n\r\n" + sep + answer("missing", status="404 Not Found"))
    write("hls_playlist", "answers-refused", answer("", "Location: /elsewhere\r\n", status="302 Found") + sep + b"garbage\r\n\r\n")


def virtual_remote():
    write("virtual_remote", "key", "1014")
    write("virtual_remote", "key-low", "  -300 and more")
    write("virtual_remote", "pointer-records", "0000-999+000" + "0000+001+001" * 3)
    write("virtual_remote", "discovery", "vr_query_tv")
    write("virtual_remote", "discovery-zero", b"vr_query_tv\0extra")


def console_line():
    for name, line in (("int", "f_int 42"), ("int-wide", "f_int 99999999999"), ("int-negative", "f_int -2147483648x"),
                       ("window", "f_win 1797228000 3600"), ("window-quoted", 'f_win "1797228000" -5'),
                       ("window-wide", "f_win 4294967296 60"), ("rest", 'f_rest "hello" there'), ("none", "f_none a b c")):
        write("console_line", name, line)


def crc16(data):
    crc = 0
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else crc << 1
            crc &= 0xFFFF
    return crc


def xmodem_block(number, data, header=0x01):
    return bytes([header, number, 255 - number]) + data + struct.pack(">H", crc16(data))


def xmodem():
    one = bytes(range(128))
    write("xmodem", "two-blocks", xmodem_block(1, one) + xmodem_block(2, bytes(128)) + b"\x04")
    write("xmodem", "one-k", xmodem_block(1, bytes(range(256)) * 4, 0x02) + b"\x04")
    write("xmodem", "repeat-and-bad-crc", xmodem_block(1, one) + xmodem_block(1, one) + xmodem_block(2, one)[:-1] + b"\x00"
          + xmodem_block(2, one) + b"\x04")
    write("xmodem", "cancel", b"\x18")


def production_commands():
    import zlib
    mac = bytes([0x00, 0x09, 0x8A, 0xF4, 0x26, 0x57])
    write("production_commands", "mac-upload", b"\x00" + b"00-09-8a-f4-26-57 " + ("%x" % zlib.crc32(mac)).encode())
    write("production_commands", "mac-upload-bad-crc", b"\x00" + b"00-09-8a-f4-26-57 12345678")
    write("production_commands", "mac-setting", b"\x01" + b"eth0-00:09:8a:f4:26:57")
    keys = bytes(range(256)) * 4 + bytes(124)
    upload = keys + struct.pack(">I", zlib.crc32(keys))
    write("production_commands", "hdcp-keys", b"\x02" + struct.pack(">H", len(upload)) + upload)
    write("production_commands", "hdcp-keys-short", b"\x02" + struct.pack(">H", 1152) + upload[:100])


def chunk(key, value):
    return bytes([key]) + struct.pack(">H", len(value)) + value


def stored_tables():
    # The seeds "services", "channels", "networks", "reminders-written" and "tuner-cache-written"
    # were written by the receiver's own serialisers (three services on three networks, three
    # reminders, two cached channels) and are kept as they are; these are made by hand.
    # Reminders (table 6): the header (format 9, count, next id), then records.
    write("stored_tables", "reminders", b"\x03" + chunk(0xFF, struct.pack("<HII", 9, 2, 102)) + chunk(0, struct.pack("<I", 100) + bytes(740))
          + chunk(1, struct.pack("<I", 101) + bytes(600)))
    # Network change trackers (table 7): the last scan, the records, a message.
    records = bytearray(4800)
    struct.pack_into("<IIIIIIB", records, 0, 1, 1797228000, 1797229000, 1, 7, 3, 1)
    struct.pack_into("<IIII", records, 28, 0x1001, 0x233A, 0, 1)
    message = struct.pack("<III", 1, 0, 5) + b"hello" + bytes(247)
    write("stored_tables", "network-changes", b"\x04" + chunk(1, struct.pack("<I", 1797228000)) + chunk(2, bytes(records))
          + chunk(3, message))
    # The clock record (table 3): tag 0, version 4, offsets, change date and time, stored time.
    write("stored_tables", "clock", b"\x05" + struct.pack("<IIiiHH", 0, 4, 3600, 7200, 0xE5A1, 0x0200) + bytes(16))
    # The tuner cache store: its header (0, version 9, country, options, count), then records.
    write("stored_tables", "tuner-cache", b"\x06" + chunk(0xFF, struct.pack("<IIIBBI", 0, 9, 13, 1, 0, 1))
          + chunk(0, bytes([0, 0, 21, 0]) + struct.pack("<I", 47400000) + bytes(20)))


def stored_reminders():
    # The reminders' table of the stored tables' seeds (the first byte, which chose the table
    # there, left out) after a broadcast time: at the first reminder's start, long after every
    # one has ended, and at 0.
    for name in ("reminders-written", "reminders"):
        with open(os.path.join(HERE, "corpus-stored_tables", name), "rb") as f:
            table = f.read()[1:]
        for label, now in (("at-start", 1797228000), ("ended", 1797228000 + 9 * 86400), ("epoch", 0)):
            write("stored_reminders", name + "-" + label, struct.pack("<I", now) + table)


def test_server():
    # Lines of the remote test server: every command, wrong argument counts, quoting with '' in
    # an argument, a missing closing quote, too many arguments, an empty line, CR LF endings.
    write("test_server_lines", "commands", "help\nversion\npid\nlistkeys\nkey 'KEY_1'\nkey 'it''s'\ngrab '0'\n"
          "testtool 'TIME'\nexit\nversion 'x'\nkey\n")
    write("test_server_lines", "malformed", "\nunknown\nkey 'open\nkey KEY_1\nkey 'a''\nkey 'a' 'b'\nkey 'a'x\n"
          "help '1' '2' '3' '4' '5' '6' '7' '8' '9' '10'\r\nversion\r\n")
    # Framed replies: the sequence byte, then items ended by zero bytes ('#' numbers, '!' a failure).
    write("test_server_replies", "channel-list", b"\x07\"Quolt One\"\x00#1\x00Quolt Two\x00#2\x00!\x00")
    write("test_server_replies", "every-byte", b"\xff" + bytes(range(1, 256)) + b"\x00#4294967295\x00#0\x00")
    write("test_server_replies", "empty", b"\x00")


def dvr_files():
    header = b"QNAV" + struct.pack("<HHHHIQQ", 1, 32, 24, 0, 0, 0, 0)
    entries = b"".join(struct.pack("<QQII", i * 188 * 50, 90000 * i, 1000 * i, 1 if i % 2 == 0 else 0) for i in range(6))
    write("dvr_files", "index", header + entries + b"\x01\x02")
    chunked = b"QNAV" + struct.pack("<HHHHIQQ", 1, 32, 24, 1, 0, 188 * 1000, 0)
    write("dvr_files", "chunked-index", chunked + entries)
    info = bytearray(188)
    info[0] = 0x47
    info[5:7] = b"CR"
    write("dvr_files", "info-record", bytes(info))


def mpeg_audio_frame():
    return bytes([0xFF, 0xFD, 0x94, 0x00]) + bytes(414)


def media_probe():
    pes = bytes([0, 0, 1, 0xE0, 0, 0, 0x80, 0x80, 5, 0x21, 0, 1, 0, 1])
    mpeg2 = (bytes([0, 0, 1, 0xB3, 0x2D, 0x01, 0xE0, 0x24, 0xFF, 0xFF, 0xE0, 0x00]) + bytes([0, 0, 1, 0xB8, 0, 8, 0, 0])
             + bytes([0, 0, 1, 0x00, 0, 0x0F, 0xFF, 0xF8]) + bytes([0, 0, 1, 0x01]) + bytes(40))
    h264 = (bytes([0, 0, 0, 1, 0x67, 0x42, 0xC0, 0x1E, 0xDA, 0x02, 0x80, 0xBF, 0xE5, 0x84, 0x00, 0x00, 0x03, 0x00, 0x04])
            + bytes([0, 0, 0, 1, 0x68, 0xCE, 0x3C, 0x80]) + bytes([0, 0, 0, 1, 0x65, 0x88, 0x84]) + bytes(40))
    write("media_probe", "pes-mpeg2-video", pes + mpeg2)
    write("media_probe", "h264-es", h264)
    write("media_probe", "mpeg-audio", mpeg_audio_frame() * 3)
    write("media_probe", "ac3", bytes([0x0B, 0x77, 0, 0, 0x0C, 0x40, 0xE1]) + bytes(400))
    write("media_probe", "adts", bytes([0xFF, 0xF1, 0x50, 0x80, 0x02, 0x1F, 0xFC]) + bytes(9))
    # The heads of short files in the containers the player meets, made by ffmpeg.
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as folder:
        for name, codecs in (("mpeg2-mp2.ts", ["-c:v", "mpeg2video", "-c:a", "mp2"]), ("h264-aac.mp4", ["-c:v", "libx264", "-c:a", "aac"]),
                             ("mpeg4-mp3.avi", ["-c:v", "mpeg4", "-c:a", "libmp3lame"])):
            path = os.path.join(folder, name)
            subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                            "testsrc=size=64x48:rate=5:duration=1", "-f", "lavfi", "-i", "sine=duration=1", "-shortest"]
                           + codecs + [path], check=True)
            write("media_probe", "head-" + name, open(path, "rb").read()[:6144])


def dns_relay():
    """A query (its length first), the choice byte, and a datagram on its socket: the true reply
    from the server's port 53, one of another question, one from another port, and junk."""
    from dnslib import QTYPE, RR, A, DNSRecord

    query = DNSRecord.question("Box.Test", "A")
    query.header.id = 0x1234
    packed = query.pack()
    reply = query.reply()
    reply.add_answer(RR("box.test", QTYPE.A, rdata=A("192.0.2.5"), ttl=60))
    other = DNSRecord.question("box.tesx", "A").reply()
    other.header.id = 0x1234

    def seed(name, choice, datagram):
        write("dns_relay", name, struct.pack(">HB", len(packed), choice) + packed + datagram)

    seed("reply", 7, reply.pack())
    seed("reply-another-question", 7, other.pack())
    seed("reply-another-port", 3, reply.pack())
    seed("reply-guessed-id", 6, reply.pack())
    seed("junk", 7, b"\x12\x34\x81\x80\x00\x01" + b"\xc0\x0c" * 20)
    write("dns_relay", "many-queries", struct.pack(">HB", 0, 0) + bytes(range(256)) * 4)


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
    hls_playlist()
    virtual_remote()
    console_line()
    xmodem()
    production_commands()
    stored_tables()
    stored_reminders()
    test_server()
    dvr_files()
    media_probe()
    dns_relay()


if __name__ == "__main__":
    main()
