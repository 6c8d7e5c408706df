#!/usr/bin/env python3
"""Writes the UK capture with running video and sound for its service.

    uk_capture_video.py CAPTURE.ts OUT.ts

The capture (tests/fixtures/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts) keeps none of its service's
elementary streams: service 4352's PMT (PID 500) names MPEG-2 video on PID 501, which is also its
PCR PID, and MPEG audio on PID 502, and no packet of either is in the file. This has ffmpeg
encode SECONDS of colour bars (MPEG-2, 720x576 at 25 pictures a second, a key picture every
eight) and a tone (MPEG-1 layer II, 48 kHz) as one constant-rate stream with the PCR on the video
PID, keeps its packets of 501 and 502 where ffmpeg put them, and puts the capture's packets, every
one byte for byte and in their order, spread evenly over the slots of ffmpeg's other packets (its
tables and stuffing); the slots left over become null packets. The output plays at ffmpeg's rate
by its PCR, the capture's packets at about the pace they had at 4 Mbit/s, so its carousel comes
round as often as before.
"""
import os
import subprocess
import sys
import tempfile

PACKET = 188
VIDEO_PID, AUDIO_PID, NULL_PID = 501, 502, 0x1FFF
SECONDS = "1.28"
MUX_RATE = 6000000
NULL_PACKET = bytes([0x47, 0x1F, 0xFF, 0x10]) + b"\xFF" * 184


def pid_of(packet):
    return ((packet[1] & 0x1F) << 8) | packet[2]


def packets(data, what):
    if len(data) == 0 or len(data) % PACKET != 0:
        raise SystemExit("%s is not whole transport packets" % what)
    out = [data[i:i + PACKET] for i in range(0, len(data), PACKET)]
    for n, p in enumerate(out):
        if p[0] != 0x47:
            raise SystemExit("%s loses sync at packet %d" % (what, n))
    return out


def has_pcr(packet):
    return (packet[3] & 0x20) != 0 and packet[4] > 0 and (packet[5] & 0x10) != 0


def encode(path):
    command = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
               "-f", "lavfi", "-i", "smptebars=size=720x576:rate=25:duration=" + SECONDS,
               "-f", "lavfi", "-i", "sine=frequency=1000:sample_rate=48000:duration=" + SECONDS,
               "-map", "0:v", "-c:v", "mpeg2video", "-b:v", "1000k", "-maxrate", "1500k", "-bufsize", "1000k",
               "-g", "8", "-bf", "0", "-aspect", "4:3",
               "-map", "1:a", "-c:a", "mp2", "-b:a", "128k", "-ac", "2",
               "-streamid", "0:%d" % VIDEO_PID, "-streamid", "1:%d" % AUDIO_PID,
               "-f", "mpegts", "-muxrate", str(MUX_RATE), "-pcr_period", "40",
               "-mpegts_service_id", "4352", path]
    subprocess.run(command, check=True)


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    capture = packets(open(argv[1], "rb").read(), argv[1])
    if any(pid_of(p) in (VIDEO_PID, AUDIO_PID) for p in capture):
        raise SystemExit("the capture already carries packets of PID %d or %d" % (VIDEO_PID, AUDIO_PID))
    with tempfile.TemporaryDirectory() as work:
        encoded_path = os.path.join(work, "bars.ts")
        encode(encoded_path)
        encoded = packets(open(encoded_path, "rb").read(), "ffmpeg's stream")
    if not any(pid_of(p) == VIDEO_PID and has_pcr(p) for p in encoded):
        raise SystemExit("ffmpeg put no PCR on PID %d" % VIDEO_PID)
    room = [i for i, p in enumerate(encoded) if pid_of(p) not in (VIDEO_PID, AUDIO_PID)]
    if len(room) < len(capture):
        raise SystemExit("%d free slots for the capture's %d packets: raise the rate" % (len(room), len(capture)))
    out = [p if pid_of(p) in (VIDEO_PID, AUDIO_PID) else NULL_PACKET for p in encoded]
    for k, p in enumerate(capture):
        out[room[k * len(room) // len(capture)]] = p
    with open(argv[2], "wb") as f:
        f.write(b"".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
