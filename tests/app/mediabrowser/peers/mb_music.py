#!/usr/bin/python3
"""The media browser's music and file-operation trees on a stick folder, and their checks.

    mb_music.py make <folder>
        music/: five tones made by ffmpeg ("1 one.mp3" to "5 five.mp3", 30 s each, tagged by
        mutagen: long enough that none ends while a test works its keys) and a WAV tone (a kind
        the browser does not list); short/: the same ("1 a.mp3" to "5 e.mp3", 3 s each), which
        play to their ends; broken/: "a.mp3" (30 s), "b.mp3" (bytes no decoder takes) and
        "c.mp3"; tree/: nested folders with MP3s, a picture and files
        of kinds the browser does not list (notes.txt, tone.wav).
    mb_music.py filtered <source> <destination>
        Exits 0 when the destination tree holds exactly the listed files of the source tree (by
        the browser's kinds), each equal to its source (filecmp), and no other file.
    mb_music.py kept <folder>
        Exits 0 when the folder holds only files of kinds the browser does not list (and folders).
"""
import filecmp
import os
import subprocess
import sys

from mutagen.id3 import ID3, TIT2, TPE1
from PIL import Image

LISTED = {"jpeg", "jpg", "jpe", "jfif", "ts", "mp3", "avi", "mp4", "mkv", "srt", "sub"}


def tone(path, frequency, seconds=3, codec="libmp3lame"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    command = ["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=%d:duration=%d:sample_rate=44100" % (frequency, seconds),
               "-ac", "2"]
    command += ["-c:a", codec, "-b:a", "128k"] if codec == "libmp3lame" else []
    subprocess.run(command + [path], check=True)


def tagged(path, frequency, title, seconds=3):
    tone(path, frequency, seconds)
    tags = ID3()
    tags.add(TIT2(encoding=3, text=title))
    tags.add(TPE1(encoding=3, text="Quolt Tones"))
    tags.save(path, v2_version=3)


def make(folder):
    for number, name in enumerate(["one", "two", "three", "four", "five"], start=1):
        tagged("%s/music/%d %s.mp3" % (folder, number, name), 220 * number, name.capitalize(), seconds=30)
    tone(folder + "/music/tone.wav", 330, codec="pcm_s16le")
    for number, name in enumerate("abcde", start=1):
        tagged("%s/short/%d %s.mp3" % (folder, number, name), 200 * number, name.upper())
    tone(folder + "/short/tone.wav", 330, seconds=1, codec="pcm_s16le")
    tagged(folder + "/broken/a.mp3", 440, "A", seconds=30)
    with open(folder + "/broken/b.mp3", "wb") as f:
        f.write(b"this is not an MPEG audio stream " * 64)
    tagged(folder + "/broken/c.mp3", 660, "C")
    tagged(folder + "/tree/top.mp3", 500, "Top")
    tagged(folder + "/tree/sub/deeper/inner.mp3", 550, "Inner")
    os.makedirs(folder + "/tree/sub/empty", exist_ok=True)
    Image.new("RGB", (320, 240), (40, 160, 60)).save(folder + "/tree/sub/green.jpg", "JPEG")
    with open(folder + "/tree/sub/notes.txt", "w") as f:
        f.write("notes\n")
    tone(folder + "/tree/sub/deeper/tone.wav", 330, seconds=1, codec="pcm_s16le")


def listed(name):
    return "." in name and name.rsplit(".", 1)[1].lower() in LISTED


def files(top):
    found = set()
    for where, _, names in os.walk(top):
        for name in names:
            found.add(os.path.relpath(os.path.join(where, name), top))
    return found


def filtered(source, destination):
    wanted = {path for path in files(source) if listed(os.path.basename(path))}
    have = files(destination)
    if wanted != have:
        print("expected %s, found %s" % (sorted(wanted), sorted(have)))
        return 1
    # The listed files compare equal, folder by folder (filecmp.dircmp over the common names).
    def walk(comparison):
        bad = [name for name in comparison.diff_files if listed(name)]
        for sub in comparison.subdirs.values():
            bad += walk(sub)
        return bad
    different = walk(filecmp.dircmp(source, destination))
    different += [p for p in wanted if not filecmp.cmp(os.path.join(source, p), os.path.join(destination, p), shallow=False)]
    if different:
        print("different: %s" % different)
        return 1
    return 0


def kept(folder):
    left = files(folder)
    if any(listed(os.path.basename(p)) for p in left) or not left:
        print("left: %s" % sorted(left))
        return 1
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
        sys.exit(0)
    if sys.argv[1] == "filtered":
        sys.exit(filtered(sys.argv[2], sys.argv[3]))
    if sys.argv[1] == "kept":
        sys.exit(kept(sys.argv[2]))
    sys.exit(2)
