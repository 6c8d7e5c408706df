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
    mb_music.py sweep <folder>
        sound/sweep.mp3: half a second of silence, then 4 s of a rising sweep on the left and a
        falling one on the right (no stretch of it looks like another, so the sound heard lines
        up with the file's at one offset only).
    mb_music.py heard <wav> <mp3> <dB>
        Exits 0 when the WAV file (the receiver's sound output) holds the whole of the MP3 as
        ffmpeg decodes it (at the WAV's rate): lined up by the sweep's start, then each channel's
        correlation with ffmpeg's samples at least 0.97 in every quarter second, at one level
        within 1 dB of the given one against ffmpeg's (the receiver's volume). Prints what it
        found.
"""
import array
import filecmp
import math
import operator
import os
import subprocess
import sys
import wave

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


def sweep(folder):
    os.makedirs(folder + "/sound", exist_ok=True)
    # A sweep of 200 Hz up to 2.1 kHz over 4 s on the left, 3 kHz down to 300 Hz on the right.
    # (The filter graph's commas between arguments are escaped.)
    rising = r"if(lt(t\,0.5)\,0\,0.6*sin(2*PI*(200*(t-0.5)+237.5*(t-0.5)*(t-0.5))))"
    falling = r"if(lt(t\,0.5)\,0\,0.5*sin(2*PI*(3000*(t-0.5)-337.5*(t-0.5)*(t-0.5))))"
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    "aevalsrc=%s|%s:s=44100:d=4.5" % (rising, falling), "-c:a", "libmp3lame", "-b:a", "192k",
                    folder + "/sound/sweep.mp3"], check=True)


def channels(samples, count):
    return [samples[c::count] for c in range(count)]


def onset(samples, fraction=0.3):
    """The first sample whose size passes the fraction of the largest one, or -1."""
    peak = max(abs(v) for v in samples) if samples else 0
    if peak == 0:
        return -1
    limit = peak * fraction
    return next(i for i, v in enumerate(samples) if abs(v) >= limit)


def correlation(a, b):
    ab = sum(map(operator.mul, a, b))
    aa = sum(map(operator.mul, a, a))
    bb = sum(map(operator.mul, b, b))
    return ab / math.sqrt(aa * bb) if aa > 0 and bb > 0 else 0.0, aa, bb


def heard(wav_path, mp3_path, expected_db):
    with wave.open(wav_path, "rb") as w:
        rate, count, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        raw = w.readframes(w.getnframes())
    if width != 2 or count != 2:
        print("the sound output kept %d channels of %d bytes" % (count, width))
        return 1
    out = array.array("h")
    out.frombytes(raw)
    decoded = subprocess.run(["ffmpeg", "-loglevel", "error", "-i", mp3_path, "-f", "s16le", "-ac", "2", "-ar", str(rate), "-"],
                             check=True, stdout=subprocess.PIPE).stdout
    ref = array.array("h")
    ref.frombytes(decoded)
    outs, refs = channels(out, 2), channels(ref, 2)
    print("heard %.2f s at %d Hz, ffmpeg decodes %.2f s" % (len(outs[0]) / rate, rate, len(refs[0]) / rate))
    # Lined up first by where the left sweep starts, then to the sample by the best correlation
    # of a quarter second at the start within 10 ms either side.
    start_out, start_ref = onset(outs[0]), onset(refs[0])
    if start_out < 0 or start_ref < 0:
        print("no sound heard" if start_out < 0 else "no sound in the file")
        return 1
    window = rate // 4
    base = refs[0][start_ref:start_ref + window]
    best, shift = -2.0, 0
    for lag in range(-rate // 100, rate // 100 + 1):
        at = start_out + lag
        if at < 0 or at + window > len(outs[0]):
            continue
        c = correlation(base, outs[0][at:at + window])[0]
        if c > best:
            best, shift = c, lag
    offset = start_out + shift - start_ref
    print("the file's sound starts %.3f s into what was heard" % (offset / rate))
    # Every quarter second of the sweep (from its start to the file's end), both channels.
    end = len(refs[0])
    if offset < 0 or offset + end > len(outs[0]):
        print("only part of the file was heard: %d of %d samples" % (max(0, min(len(outs[0]) - offset, end)), end))
        return 1
    worst = 1.0
    energy_out = energy_ref = 0.0
    for c in range(2):
        for at in range(start_ref, end - window + 1, window):
            value, aa, bb = correlation(refs[c][at:at + window], outs[c][at + offset:at + offset + window])
            energy_ref += aa
            energy_out += bb
            if value < worst:
                worst = value
            if value < 0.97:
                print("channel %d at %.2f s: correlation %.3f" % (c, at / rate, value))
    level = 10 * math.log10(energy_out / energy_ref) if energy_ref > 0 and energy_out > 0 else -99.0
    print("worst correlation %.4f, level %+.2f dB against ffmpeg's" % (worst, level))
    return 0 if worst >= 0.97 and abs(level - expected_db) <= 1.0 else 1


if __name__ == "__main__":
    if sys.argv[1] == "sweep":
        sweep(sys.argv[2])
        sys.exit(0)
    if sys.argv[1] == "heard":
        sys.exit(heard(sys.argv[2], sys.argv[3], float(sys.argv[4])))
    if sys.argv[1] == "make":
        make(sys.argv[2])
        sys.exit(0)
    if sys.argv[1] == "filtered":
        sys.exit(filtered(sys.argv[2], sys.argv[3]))
    if sys.argv[1] == "kept":
        sys.exit(kept(sys.argv[2]))
    sys.exit(2)
