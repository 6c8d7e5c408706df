#!/usr/bin/python3
"""The media browser's film tree on a stick folder.

    mb_video.py make <folder>
        films/: "film.mp4" (1 h 23 min 45 s: 5025 s of colour bars at ten pictures a second, 96 x 64,
        and a quiet mono tone), its saved position "754" in .Quolt/film.mp4.quolt, "short.mp4"
        (3 s) with an empty resume file, "broken.mp4" (bytes no container reader takes) and two
        subtitle files "a.srt" and "b.srt".
    mb_video.py make-lang <folder>
        lang/: "movie.mkv" (120 s of test pictures at ten a second, 96 x 64) with two sound tracks,
        an AAC tone of 440 Hz tagged "eng" and an E-AC-3 tone of 1000 Hz untagged, and two subtitle
        tracks, the first tagged "eng", the second untagged; beside it "a.srt" and "b.srt", each a
        line of 3 s every 6 s ("Line 1 of a" at 0:06 to 0:09, "Line 2 of a" at 0:12, ...).
    mb_video.py make-pictures <folder>
        one/: "solo.jpg"; pictures/: "p1.jpg", "p2.jpg", "p3.jpg" (640 x 480, red, green and blue with
        a white bar across their top, so that a turn shows) and "p4.jpg" (bytes no decoder takes).
    mb_video.py tone <wav> <hz>
        succeeds when the sound of the WAV file's last second is a tone within 10 % of hz (its
        zero crossings counted on the first channel).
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


def cues(name):
    lines = []
    for n in range(1, 19):
        lines.append("%d\n00:%02d:%02d,000 --> 00:%02d:%02d,000\nLine %d of %s\n" % (n, 6 * n // 60, 6 * n % 60, (6 * n + 3) // 60,
                                                                                  (6 * n + 3) % 60, n, name))
    return "\n".join(lines)


def make_lang(folder):
    lang = folder + "/lang"
    os.makedirs(lang, exist_ok=True)
    for name in ("a", "b"):
        with open("%s/%s.srt" % (lang, name), "w") as f:
            f.write(cues(name))
    tone = "sine=frequency=%d:sample_rate=48000:duration=120"
    command = ["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=96x64:rate=10:duration=120", "-f", "lavfi", "-i",
               tone % 440, "-f", "lavfi", "-i", tone % 1000, "-i", lang + "/a.srt", "-i", lang + "/b.srt",
               "-map", "0:v", "-map", "1:a", "-map", "2:a", "-map", "3:s", "-map", "4:s", "-c:v", "libx264", "-preset", "ultrafast",
               "-g", "20", "-pix_fmt", "yuv420p", "-c:a:0", "aac", "-ac", "1", "-c:a:1", "eac3", "-c:s", "srt",
               "-metadata:s:a:0", "language=eng", "-metadata:s:s:0", "language=eng", "-threads", "1", lang + "/movie.mkv"]
    subprocess.run(command, check=True)


def make_pictures(folder):
    from PIL import Image, ImageDraw
    colours = {"p1": (220, 30, 30), "p2": (30, 200, 30), "p3": (30, 30, 220), "solo": (230, 200, 40)}
    for sub, names in (("one", ["solo"]), ("pictures", ["p1", "p2", "p3"])):
        os.makedirs(folder + "/" + sub, exist_ok=True)
        for name in names:
            image = Image.new("RGB", (640, 480), colours[name])
            ImageDraw.Draw(image).rectangle((0, 0, 639, 79), fill=(255, 255, 255))
            image.save("%s/%s/%s.jpg" % (folder, sub, name), quality=95)
    with open(folder + "/pictures/p4.jpg", "wb") as f:
        f.write(b"\xff\xd8 this is no picture at all " * 64)


def tone(path, hz):
    import struct
    import wave
    with wave.open(path) as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        frames = w.getnframes()
        if width != 2 or frames < rate:
            print("%s: %d frames of %d bytes at %d Hz" % (path, frames, width, rate), file=sys.stderr)
            return False
        w.setpos(frames - rate)
        data = w.readframes(rate)
    samples = struct.unpack("<%dh" % (len(data) // 2), data)[::channels]
    crossings = sum(1 for a, b in zip(samples, samples[1:]) if (a < 0) != (b < 0))
    heard = crossings / 2.0
    print("%s: %.0f Hz heard" % (path, heard))
    return abs(heard - hz) <= hz / 10.0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "make-pictures":
        make_pictures(sys.argv[2])
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "tone":
        return 0 if tone(sys.argv[2], float(sys.argv[3])) else 1
    if len(sys.argv) == 3 and sys.argv[1] == "make-lang":
        make_lang(sys.argv[2])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
