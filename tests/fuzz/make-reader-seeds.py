#!/usr/bin/env python3
"""Writes the seed corpora of the subtitle, graphics, recordings index and USB image fuzz targets.

  make-reader-seeds.py IMAGE_FIXTURES

corpus-subtitles/: the subtitle PES of tests/fixtures/subtitles (the UK ones on page 1, the Astra
ones on pages 1 and 3), each for the three planes of the target (its first byte), and a display
set whose 2 x 2 display definition lies under a whole-screen region; corpus-graphics/: the small
PNG, animated PNG and JPEG pictures of the image tests (IMAGE_FIXTURES, the folder
tests/hal/peers/image_fixtures.py fills in the build tree), the "EF" fonts of
tests/hal/peers/make_ef_fonts.py, and DejaVu Sans cut down to a few glyphs (with fontTools) as a
FreeType face; corpus-recordings_index/: index files of one and two recordings (the target puts
the CRCs on); corpus-usb_image/: upgrade images with a good header CRC, named for the receiver or
not, with and without a signature file. The files are committed; run again when the fixtures
change.
"""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus-" + target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def segment(kind, page, body):
    return struct.pack(">BBHH", 0x0F, kind, page, len(body)) + body


def pes(segments, pts=90000):
    header = bytes([0x21 | ((pts >> 29) & 0x0E), (pts >> 22) & 0xFF, 0x01 | ((pts >> 14) & 0xFE), (pts >> 7) & 0xFF,
                    0x01 | ((pts << 1) & 0xFE)])
    data = b"\x20\x00" + segments + b"\xff"
    body = b"\x84\x80\x05" + header + data
    return b"\x00\x00\x01\xbd" + struct.pack(">H", len(body)) + body


def tiny_display_set():
    """A 2 x 2 display definition under a 720 x 576 region filled white: the display set dropped."""
    dds = segment(0x14, 1, struct.pack(">BHH", 0x07, 1, 1))
    pcs = segment(0x10, 1, bytes([5, 0x07, 0, 0xFF, 0, 0, 0, 0]))
    rcs = segment(0x11, 1, bytes([0, 0x08 | 7]) + struct.pack(">HH", 720, 576) + bytes([2 << 5 | 2 << 2 | 3, 0, 0, 7 << 4 | 3]))
    return pes(dds + pcs + rcs + segment(0x80, 1, b""))


def index_file(names):
    """A header block, then one block a recording: a main record in use (0x52, 1, a date, the event
    name at 43), its associated data area (0x41) after it."""
    blocks = [bytes(32768)]
    for i, name in enumerate(names):
        record = bytearray(16384)
        record[0:6] = bytes([0x52, 1]) + struct.pack(">H", 2026) + bytes([12, 28])
        record[43:43 + len(name)] = name
        area = bytearray(16384)
        area[0] = 0x41
        area[1:5] = struct.pack(">I", 3)
        area[5:8] = b"abc"
        blocks.append(bytes(record) + bytes(area))
    return b"\x01" + b"".join(blocks)


def upgrade_image(name, version, size=600):
    image = bytearray(size)
    for i in range(136, size):
        image[i] = (i * 17 + version) % 253
    image[91:91 + len(name)] = name
    image[124:128] = struct.pack("<I", size)
    image[128:132] = struct.pack("<I", version)
    image[48:52] = struct.pack("<I", mpeg_crc(bytes(image[136:])))
    return bytes(image)


def mpeg_crc(data):
    """The CRC-32 of MPEG-2 sections (not reflected, from all ones), as the image header holds it."""
    crc = 0xFFFFFFFF
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7 if crc & 0x80000000 else crc << 1) & 0xFFFFFFFF
    return crc


def main():
    images = sys.argv[1]
    write("recordings_index", "one", index_file([b"News"]))
    write("recordings_index", "two", index_file([b"News", b"Film"]))
    write("recordings_index", "header-only", b"\x00" + bytes(32768))
    good = upgrade_image(b"/0009E5/quolt_box.dcf", 0x200)
    write("usb_image", "named", bytes([0x20, 0]) + good)
    write("usb_image", "named-forced", bytes([0x21, 0]) + good)
    write("usb_image", "signed", bytes([0x20, 64]) + good)
    write("usb_image", "other-name", bytes([0x20, 0]) + upgrade_image(b"/000000/other_box.dcf", 0x200))
    subtitles = os.path.join(ROOT, "tests", "fixtures", "subtitles")
    for name, pages in [("uk-bbcnews-01f9.pes", [1]), ("uk-bbcnews-hd-reencode.pes", [1]),
                        ("astra-canalplus-0282.pes", [1, 3]), ("astra-canalplus-0283.pes", [1, 3])]:
        data = open(os.path.join(subtitles, name), "rb").read()[:32768]
        for page in pages:
            for plane in range(3):
                write("subtitles", "%s-p%d-%d" % (name.split(".")[0], page, plane), bytes([plane, page, page]) + data)
    for plane in range(3):
        write("subtitles", "tiny-display-%d" % plane, bytes([plane, 1, 1]) + tiny_display_set())

    for name in sorted(os.listdir(images)):
        path = os.path.join(images, name)
        size = os.path.getsize(path)
        if name.endswith(".png") and size <= 4096:
            write("graphics", name, (b"\x01" if name.startswith("apng") else b"\x00") + open(path, "rb").read())
        elif name.endswith(".jpg") and size <= 16384:
            write("graphics", name, b"\x02" + open(path, "rb").read())
    with tempfile.TemporaryDirectory() as folder:
        subprocess.check_call(["/usr/bin/python3", os.path.join(ROOT, "tests", "hal", "peers", "make_ef_fonts.py"), folder])
        for name in ["v4.ef", "v3.ef", "past-data.ef"]:
            write("graphics", name, b"\x03" + open(os.path.join(folder, name), "rb").read())
        try:
            from fontTools import subset
            face = os.path.join(folder, "face.ttf")
            subset.main(["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "--text=Ag\u00e9\u20ac", "--output-file=" + face])
            write("graphics", "dejavu-sans-few.ttf", b"\x04" + open(face, "rb").read())
        except ImportError:
            print("no fontTools: no FreeType face written", file=sys.stderr)


if __name__ == "__main__":
    main()
