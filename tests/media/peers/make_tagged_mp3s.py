#!/usr/bin/python3
"""Makes MP3 files with ffmpeg (a sine tone, CBR, and VBR with its Xing frame), tags them with
mutagen (ID3v1, ID3v2.3 and ID3v2.4, text encodings 0 to 3, COMM and APIC frames), and writes
what mutagen (the frames' texts as stored, untranslated) and ffprobe read back from each into
<folder>/expected.tsv, one line per file and field: "<name>\t<field>\t<value>" for the fields
title, artist, album, genre, year (left out where mutagen reads no text) and duration (ffprobe's
seconds).

    make_tagged_mp3s.py <folder>
"""
import os
import subprocess
import sys

from mutagen.id3 import APIC, COMM, ID3, TALB, TCON, TDRC, TIT2, TPE1, TYER, ID3NoHeaderError

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)


def make_mp3(path, seconds, vbr):
    quality = ["-q:a", "4"] if vbr else ["-b:a", "128k"]
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=%d" % seconds,
                    "-ac", "2", "-ar", "44100", "-c:a", "libmp3lame"] + quality + ["-id3v2_version", "0", "-write_id3v1", "0", path],
                   check=True)


def tag(path, version, encoding, title, artist, album, genre, year, comment=False, picture=False, v1=0):
    tags = ID3()
    tags.add(TIT2(encoding=encoding, text=title))
    tags.add(TPE1(encoding=encoding, text=artist))
    tags.add(TALB(encoding=encoding, text=album))
    tags.add(TCON(encoding=encoding, text=genre))
    if version == 3:
        tags.add(TYER(encoding=encoding, text=year))
    else:
        tags.add(TDRC(encoding=encoding, text=year))
    if comment:
        tags.add(COMM(encoding=encoding, lang="eng", desc="note", text="A comment frame"))
    if picture:
        with open(os.path.join(folder, "cover.jpg"), "rb") as f:
            tags.add(APIC(encoding=encoding, mime="image/jpeg", type=3, desc="cover", data=f.read()))
    tags.save(path, v1=v1, v2_version=version)


def v1_only(path, title, artist, album, genre, year):
    tags = ID3()
    tags.add(TIT2(encoding=0, text=title))
    tags.add(TPE1(encoding=0, text=artist))
    tags.add(TALB(encoding=0, text=album))
    tags.add(TCON(encoding=0, text=genre))
    tags.add(TDRC(encoding=0, text=year))
    tags.save(path, v1=2, v2_version=3)
    # Keep the version 1 tag only: drop the version 2 tag from the front.
    with open(path, "rb") as f:
        data = f.read()
    size = ((data[6] & 0x7F) << 21) | ((data[7] & 0x7F) << 14) | ((data[8] & 0x7F) << 7) | (data[9] & 0x7F)
    with open(path, "wb") as f:
        f.write(data[size + 10:])


# A small cover picture for the APIC frames (PIL is the tests' picture maker).
from PIL import Image
Image.new("RGB", (64, 48), (200, 30, 30)).save(os.path.join(folder, "cover.jpg"), quality=80)

files = []
make_mp3(os.path.join(folder, "cbr.mp3"), 12, False)
make_mp3(os.path.join(folder, "vbr.mp3"), 9, True)
base = {"cbr": os.path.join(folder, "cbr.mp3"), "vbr": os.path.join(folder, "vbr.mp3")}


def copy(kind, name):
    path = os.path.join(folder, name)
    with open(base[kind], "rb") as src, open(path, "wb") as dst:
        dst.write(src.read())
    files.append(name)
    return path


tag(copy("cbr", "v23_latin1.mp3"), 3, 0, "Caf\u00e9 Song", "Ren\u00e9e", "Deux \u00e9t\u00e9s", "Jazz", "1999", comment=True)
tag(copy("vbr", "v23_utf16.mp3"), 3, 1, "\u041f\u0435\u0441\u043d\u044f", "\u0410\u0440\u0442\u0438\u0441\u0442", "\u0410\u043b\u044c\u0431\u043e\u043c", "(17)", "2001",
    comment=True, picture=True)
tag(copy("cbr", "v24_utf16be.mp3"), 4, 2, "Grie\u00dfbrei", "\u00c5se", "Nordlys", "(300)", "2010", picture=True)
tag(copy("vbr", "v24_utf8.mp3"), 4, 3, "\u6771\u4eac \u591c", "\u4e0a\u7530", "\u6d77", "Synthpop", "2020", comment=True)
tag(copy("cbr", "v24_latin1_genre200.mp3"), 4, 0, "Two hundred", "Nobody", "Numbers", "(200)", "2003")
v1_only(copy("cbr", "v1_only.mp3"), "Version one title", "V1 artist", "V1 album", "Rock", "1987")
copy("vbr", "untagged.mp3")

expected = {}
for name in files:
    path = os.path.join(folder, name)
    entry = {}
    try:
        # A version 1 tag alone is read as mutagen translates it (its genre byte as a name).
        with open(path, "rb") as f:
            has_v2 = f.read(3) == b"ID3"
        tags = ID3(path, translate=not has_v2)
    except ID3NoHeaderError:
        tags = None
    if tags is not None:
        for key, frame in (("title", "TIT2"), ("artist", "TPE1"), ("album", "TALB"), ("genre", "TCON")):
            if frame in tags:
                entry[key] = str(tags[frame].text[0])
        if "TYER" in tags:
            entry["year"] = str(tags["TYER"].text[0])
        elif "TDRC" in tags:
            entry["year"] = str(tags["TDRC"].text[0])
    probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path],
                           check=True, capture_output=True, text=True)
    entry["duration"] = float(probe.stdout.strip())
    expected[name] = entry

with open(os.path.join(folder, "expected.tsv"), "w", encoding="utf-8") as f:
    for name, entry in expected.items():
        for key, value in entry.items():
            f.write("%s\t%s\t%s\n" % (name, key, value))
