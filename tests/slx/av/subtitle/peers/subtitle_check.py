#!/usr/bin/python3
"""Checks of the DVB subtitle tests: ffmpeg renders the same subtitles, PIL compares.

overlay TS W H TOL [SECONDS PNG]...
        ffmpeg overlays the first subtitle stream of TS on a black W x H RGB canvas (50 frames a
        second, the first subtitle at 0 s); for each pair, the frame shown SECONDS after the first
        subtitle must equal the top-left W x H of PNG (our screen, the plane shown 1:1 over
        black) within TOL levels in every channel
box TS W H SX SY PNG
        the lit box of ffmpeg's rendering of TS's first page on a black W x H canvas, scaled by
        SX and SY, is within 3 pixels of the lit box of PNG (our screen), whose text is lit in
        the same colour as ffmpeg's brightest
rects TS COUNT...
        ffprobe decodes the subtitle frames of TS: their rectangle counts, in order, are COUNT...
Exits 0 when the check holds, 1 otherwise, printing what differs.
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

FPS = 50


def overlay(ts, width, height, tol, pairs):
    width, height, tol = int(width), int(height), int(tol)
    wanted = []
    for seconds, png in pairs:
        wanted.append((int(float(seconds) * FPS) + 2, png))
    last = max(n for n, _ in wanted) + 1
    select = "+".join("eq(n\\,%d)" % n for n, _ in wanted)
    with tempfile.TemporaryDirectory() as tmp:
        graph = ("color=black:s=%dx%d:r=%d:d=%f,format=rgb24[bg];[bg][0:s:0]overlay=eof_action=repeat:format=rgb,select='%s'[v]"
                 % (width, height, FPS, last / FPS + 1, select))
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", ts, "-filter_complex", graph,
                        "-map", "[v]", "-vsync", "0", os.path.join(tmp, "f%03d.png")], check=True)
        order = sorted(set(n for n, _ in wanted))
        faults = 0
        for n, png in wanted:
            theirs = Image.open(os.path.join(tmp, "f%03d.png" % (order.index(n) + 1))).convert("RGB")
            ours = Image.open(png).convert("RGB").crop((0, 0, width, height))
            diff = ImageChops.difference(theirs, ours)
            worst = max(high for _, high in diff.getextrema())
            lit = theirs.getbbox()
            if worst > tol or (lit is None) != (ours.getbbox() is None):
                bad = sum(1 for p in diff.getdata() if max(p) > tol)
                print("%s: frame %d differs by up to %d levels in %d pixels (ffmpeg's lit box %s, ours %s)"
                      % (png, n, worst, bad, lit, ours.getbbox()))
                faults += 1
            else:
                print("%s: frame %d within %d levels, lit box %s" % (png, n, worst, lit))
        return 1 if faults else 0


def rects(ts, counts):
    out = subprocess.run(["ffprobe", "-hide_banner", "-loglevel", "error", "-show_frames", "-select_streams", "s:0", ts],
                         check=True, capture_output=True, text=True).stdout.split()
    got = [int(x.split("=")[1]) for x in out if x.startswith("num_rects=")]
    want = [int(c) for c in counts]
    if got != want:
        print("rectangle counts %s, not %s" % (got, want))
        return 1
    return 0


def box(ts, width, height, sx, sy, png):
    with tempfile.TemporaryDirectory() as tmp:
        frame = os.path.join(tmp, "f.png")
        graph = ("color=black:s=%sx%s:r=%d:d=1,format=rgb24[bg];[bg][0:s:0]overlay=format=rgb,select='eq(n\\,2)'[v]"
                 % (width, height, FPS))
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", ts, "-filter_complex", graph,
                        "-map", "[v]", "-vsync", "0", frame], check=True)
        theirs = Image.open(frame).convert("RGB")
        ours = Image.open(png).convert("RGB")
        lit = theirs.getbbox()
        got = ours.getbbox()
        if lit is None or got is None:
            print("nothing lit: ffmpeg %s, ours %s" % (lit, got))
            return 1
        want = (lit[0] * float(sx), lit[1] * float(sy), lit[2] * float(sx), lit[3] * float(sy))
        brightest = max(theirs.getdata(), key=sum)
        ourBrightest = max(ours.getdata(), key=sum)
        near = all(abs(a - b) <= 3 for a, b in zip(want, got))
        same = all(abs(a - b) <= 6 for a, b in zip(brightest, ourBrightest))
        print("lit box %s, want %s; brightest %s, ffmpeg's %s" % (got, want, ourBrightest, brightest))
        return 0 if near and same else 1


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    if argv[1] == "overlay":
        rest = argv[6:]
        return overlay(argv[2], argv[3], argv[4], argv[5], list(zip(rest[0::2], rest[1::2])))
    if argv[1] == "box":
        return box(*argv[2:8])
    if argv[1] == "rects":
        return rects(argv[2], argv[3:])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
