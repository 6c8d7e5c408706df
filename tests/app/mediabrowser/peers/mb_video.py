#!/usr/bin/python3
"""The media browser's film tree on a stick folder.

    mb_video.py make <folder>
        films/: "film.mp4" (1 h 23 min 45 s: 5025 s of colour bars at ten pictures a second, 96 x 64,
        and a quiet mono tone), its saved position "754" in .Quolt/film.mp4.quolt, "short.mp4"
        (3 s) with an empty resume file, "broken.mp4" (bytes no container reader takes) and two
        subtitle files "a.srt" and "b.srt".
"""
import os
import subprocess
import sys

SRT = "1\n00:00:01,000 --> 00:00:04,000\n%s\n"


def film(path, seconds, rate):
    command = ["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "smptebars=size=96x64:rate=%d:duration=%d" % (rate, seconds), "-f", "lavfi",
               "-i", "sine=frequency=440:sample_rate=8000:duration=%d" % seconds, "-c:v", "libx264", "-preset", "ultrafast", "-g", str(rate * 2),
               "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "1", "-b:a", "8k", "-shortest", "-threads", "1", path]
    subprocess.run(command, check=True)


def make(folder):
    films = folder + "/films"
    os.makedirs(films + "/.Quolt", exist_ok=True)
    film(films + "/film.mp4", 5025, 10)
    film(films + "/short.mp4", 3, 10)
    with open(films + "/.Quolt/film.mp4.quolt", "w") as f:
        f.write("754")
    open(films + "/.Quolt/short.mp4.quolt", "w").close()
    with open(films + "/broken.mp4", "wb") as f:
        f.write(b"this is no film at all " * 256)
    for name in ("a", "b"):
        with open("%s/%s.srt" % (films, name), "w") as f:
            f.write(SRT % ("Line of " + name))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
