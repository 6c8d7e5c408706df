#!/usr/bin/python3
"""The media browser's test tree on a stick folder, and the order in which the browser lists it.

    mb_tree.py make <folder>
        Makes the tree: folders B, a, A, b and DVR (named like the recordings folder), clips made
        by ffmpeg (.avi, .mp4, .mkv, .ts), JPEG pictures drawn by PIL (one broken), MP3 files
        tagged by mutagen, subtitles (.srt, .sub), and files the browser does not list (README,
        "notes.", notes.txt, clip.mpg).
    mb_tree.py expect <folder>
        Prints, one per line, "<kind>\\t<name>" of what the browser lists in the folder, in its
        order: "../" first (kind 0), then by kind (4 folder, 5 picture, 6 audio, 7 video,
        8 subtitle, 9 transport stream) and by the names' UTF-8 bytes.
    mb_tree.py tags <file>
        Prints the title, artist and album that mutagen reads from the file, one per line.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..", "..", "media", "peers"))
from media_tree import mp3_bytes, write  # noqa: E402

from mutagen.id3 import ID3, TALB, TIT2, TPE1
from PIL import Image

KINDS = {"jpeg": 5, "jpg": 5, "jpe": 5, "jfif": 5, "ts": 9, "mp3": 6, "avi": 7, "mp4": 7, "mkv": 7, "srt": 8, "sub": 8}


def tagged(path, title, artist, album):
    write(path, mp3_bytes())
    tags = ID3()
    tags.add(TIT2(encoding=3, text=title))
    tags.add(TPE1(encoding=3, text=artist))
    tags.add(TALB(encoding=3, text=album))
    tags.save(path, v2_version=3)


def clip(path):
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x90:rate=10", "-t", "1",
                    "-pix_fmt", "yuv420p", path], check=True)


def picture(path, colour):
    Image.new("RGB", (320, 240), colour).save(path, "JPEG")


def make(folder):
    for name in ["B", "a", "A", "b", "DVR", "Zeta folder"]:
        os.makedirs(os.path.join(folder, name), exist_ok=True)
    write(folder + "/DVR/recording.ts")
    picture(folder + "/Photo.JPG", (200, 40, 40))
    picture(folder + "/beach.jpeg", (40, 120, 200))
    write(folder + "/broken.jpg", b"\xff\xd8\xff\xe0 not a picture")
    tagged(folder + "/Song.mp3", "Morning Title", "Some Artist", "First Album")
    tagged(folder + "/\u00e9t\u00e9.mp3", "\u00c9t\u00e9 indien", "Chanteuse", "Album d'\u00e9t\u00e9")
    write(folder + "/untagged.mp3", mp3_bytes())
    for name in ["clip.avi", "Film Name.mkv", "movie.mp4"]:
        clip(os.path.join(folder, name))
    clip(folder + "/clip.ts")
    write(folder + "/Film Name.srt", b"1\n00:00:00,000 --> 00:00:01,000\nHello\n")
    write(folder + "/other.sub", b"{0}{25}Hello\n")
    write(folder + "/README", b"read me")
    write(folder + "/notes.", b"notes")
    write(folder + "/notes.txt", b"notes")
    write(folder + "/clip.mpg", b"x")
    write(folder + "/a/inner.mp3", mp3_bytes())


def kind_of(folder, name):
    if os.path.isdir(os.path.join(folder, name)):
        return 4
    dot = name.rfind(".")
    if dot < 0 or dot == len(name) - 1:
        return None
    return KINDS.get(name[dot + 1:].lower())


def expect(folder):
    entries = []
    for name in os.listdir(folder):
        if name.startswith("."):
            continue
        kind = kind_of(folder, name)
        if kind is not None:
            entries.append((kind, name.encode("utf-8"), name))
    print("0\t../")
    for kind, _, name in sorted(entries):
        print("%d\t%s" % (kind, name))


def tags(path):
    t = ID3(path)
    for frame in ["TIT2", "TPE1", "TALB"]:
        print(str(t[frame].text[0]))


if __name__ == "__main__":
    {"make": make, "expect": expect, "tags": tags}[sys.argv[1]](*sys.argv[2:])
