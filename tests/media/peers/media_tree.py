#!/usr/bin/python3
"""The media file reader's test tree on a USB stick folder, and what the reader must list of it.

    media_tree.py make <folder>
        Makes the tree: nested folders, "System Volume Information", "RECYCLER", "recycled.old",
        mixed-case extensions, names with spaces and UTF-8, folder names starting with a
        byte-order mark, a chain of folders whose paths grow too long for the file system's
        paths, a chain of 70 nested folders, a link leading back up, and MP3 files tagged by mutagen with numbered genres.
    media_tree.py expect <folder> <mount path> <output> internal|removable
        Writes, for every query kind (1, 2, 3, 4, 5, 6, 13, 15, 16), the stick-relative paths that
        os.walk finds under the reader's skip and type rules, one "<kind>\\t<path>" line each:
        folders whose names begin (after a byte-order mark, upper-cased) with
        "SYSTEM VOLUME INFORMATION" or "RECYCLED" are not entered, links that lead back into the
        walk are not followed, and folders whose platform path (under the mount path) is too long
        for the porting layer (1024 bytes with the pattern) list nothing. Then "top\t<name>" for
        what a query of all kinds lists without walking into folders: the top folder's folders
        (but the skipped ones) and its accepted files.
"""
import os
import sys

from mutagen.id3 import ID3, TCON, TIT2, TPE1

EXTENSIONS = {2: ["MP3"], 1: ["JPEG", "JPG"], 3: ["MPG", "MPEG", "AVI", "MP4", "M4V", "DAT", "MKV", "TS"], 6: ["SRT"]}
PATH_SIZE = 1024
MAX_DEPTH = 64


def mp3_bytes():
    # MPEG-1 layer III frames at 128 kbit/s: 417 bytes each.
    frame = bytes([0xFF, 0xFB, 0x90, 0x00]) + bytes(413)
    return frame * 40


def write(path, data=b"x"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def tagged(path, title, genre):
    write(path, mp3_bytes())
    tags = ID3()
    tags.add(TIT2(encoding=3, text=title))
    tags.add(TPE1(encoding=3, text="Artist of " + title))
    if genre is not None:
        tags.add(TCON(encoding=0, text=genre))
    tags.save(path, v2_version=3)


def make(folder):
    tagged(folder + "/music/Genre 17.mp3", "Seventeen", "(17)")
    tagged(folder + "/music/Genre 17 named.MP3", "Seventeen named", "(17)Rock")
    tagged(folder + "/music/Genre 300.Mp3", "Three hundred", "(300)")
    tagged(folder + "/music/Genre 200.mp3", "Two hundred", "(200)")
    tagged(folder + "/music/Plain genre.mp3", "Plain", "Jazz")
    write(folder + "/music/untagged.mp3", mp3_bytes())
    write(folder + "/music/cover.Jpeg")
    write(folder + "/pictures/x.jpg")
    write(folder + "/pictures/Holiday 2020/beach.JPG")
    write(folder + "/pictures/\u00dcmlaut \u00d6rdner/caf\u00e9.jpeg")
    for i in range(30):
        write(folder + "/many/picture %02d.jpg" % i)
    write(folder + "/System Volume Information/secret.mp3")
    write(folder + "/SYSTEM VOLUME INFORMATION2/secret.jpg")
    write(folder + "/RECYCLER/kept.mp3")
    write(folder + "/recycled.old/thrown.mp3")
    write(folder + "/\ufeffRecycled/thrown.jpg")
    write(folder + "/\ufeffBOM music/kept.mp3")
    write(folder + "/DVR/recording.ts")
    write(folder + "/videos/film.mkv")
    write(folder + "/videos/film.srt")
    write(folder + "/videos/clip.TS")
    write(folder + "/videos/old.AvI")
    write(folder + "/videos/noextension")
    write(folder + "/videos/dotlast.")
    write(folder + "/videos/notes.txt")
    write(folder + "/a/b/c/d/e/deep song.mp3")
    write(folder + "/a/b/c/d/e/deep.mpeg")
    write(folder + "/top picture.jpg")
    write(folder + "/top notes.txt")
    long_path = folder + "/long"
    for level in range(9):
        long_path += "/" + ("L%d" % level) * 60
        write(long_path + "/level %d.jpg" % level)
    deep = folder + "/deep"
    for level in range(70):
        deep += "/d"
        write(deep + "/level %d.jpg" % level)
    os.makedirs(folder + "/loop/inner", exist_ok=True)
    write(folder + "/loop/inner/looped.jpg")
    os.symlink("..", folder + "/loop/inner/back")


def skipped(name, internal=False):
    if name.startswith("\ufeff"):
        name = name[1:]
    upper = name.upper()
    return upper.startswith("SYSTEM VOLUME INFORMATION") or upper.startswith("RECYCLED") or (internal and upper.startswith("DVR"))


def kind_of(name):
    dot = name.rfind(".")
    if dot <= 0 or dot == len(name) - 1:
        return 15
    extension = name[dot + 1:].upper()
    for kind in (2, 1, 3, 6):
        if extension in EXTENSIONS[kind]:
            return kind
    return 15


def accepted(requested, kind):
    if requested == 16:
        return kind in (1, 2, 3, 5, 6)
    return kind == requested or (requested == 3 and kind == 6)


def expect(folder, mount, output, internal):
    lines = []
    for requested in (1, 2, 3, 4, 5, 6, 13, 15, 16):
        seen = set()

        def walk(relative, ancestors, depth):
            real = os.path.join(folder, relative)
            if len(mount + "/" + relative + "/*") >= PATH_SIZE:
                return
            identity = os.stat(real)
            key = (identity.st_dev, identity.st_ino)
            if key in ancestors:
                return
            for entry in sorted(os.listdir(real)):
                if entry.startswith("."):
                    continue
                path = os.path.join(real, entry)
                child = relative + "/" + entry if relative else entry
                if os.path.isdir(path):
                    if skipped(entry, internal):
                        continue
                    if depth < MAX_DEPTH:
                        walk(child, ancestors | {key}, depth + 1)
                elif accepted(requested, kind_of(entry)):
                    seen.add(child)

        walk("", frozenset(), 0)
        lines += ["%d\t%s" % (requested, path) for path in sorted(seen)]
    # Without walking into folders (all kinds): the top folder's folders and accepted files.
    for entry in sorted(os.listdir(folder)):
        path = os.path.join(folder, entry)
        if os.path.isdir(path):
            if not skipped(entry, internal):
                lines.append("top\t%s" % entry)
        elif accepted(16, kind_of(entry)):
            lines.append("top\t%s" % entry)
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        expect(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5] == "internal")
