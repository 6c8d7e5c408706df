#!/usr/bin/env bash
# Makes the media test streams once in a folder (the build tree's media-streams): short transport
# streams of one video and one audio stream each, in the codecs and formats the decoders read,
# elementary streams of single pictures for still pictures, and an MPEG audio clip. Beside each
# file, <file>.probe holds what ffprobe reads in it (-show_streams, flat format). Several test
# processes may call it at once: the first makes the streams, the others wait for it.
#   tools/make-media-test-streams.sh <folder>
set -euo pipefail
folder="${1:?usage: make-media-test-streams.sh <folder>}"
marker=complete
. "$(dirname "$0")/test-streams-prologue.sh"
probe() { ffprobe -v error -count_frames -show_streams -of flat=s=_ "$1" > "$1.probe"; }

# stream <name> <size> <rate> <video options> <audio options>
# The encoders run on one thread: with more, what they write depends on the machine's processor
# count, and the tests that damage a stream at fixed places would meet another stream elsewhere.
stream() {
  ff -f lavfi -i "testsrc=size=$2:rate=$3:duration=1" \
     -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=1" \
     $4 $5 -threads 1 -f mpegts -pcr_period 40 "$folder/$1.ts"
  probe "$folder/$1.ts"
}

mpeg2="-c:v mpeg2video -b:v 1500k -g 12"
h264="-c:v libx264 -preset ultrafast -g 12"

stream mpeg2-4x3-mp2-stereo     720x576   25 "$mpeg2 -aspect 4:3"                   "-c:a mp2 -ac 2 -b:a 192k"
stream mpeg2-16x9-mp2-mono      720x576   25 "$mpeg2 -aspect 16:9"                  "-c:a mp2 -ac 1 -b:a 96k"
stream mpeg2-16x9i-eac3-stereo  720x576   25 "$mpeg2 -aspect 16:9 -flags +ildct+ilme -top 1" "-c:a eac3 -ac 2"
stream mpeg2-4x3-ac3-mono       720x576   25 "$mpeg2 -aspect 4:3"                   "-c:a ac3 -ac 1 -ar 44100"
stream mpeg2-16x9-eac3-5.1      720x576   25 "$mpeg2 -aspect 16:9"                  "-c:a eac3 -ac 6"
stream mpeg1-ac3-stereo         352x288   25 "-c:v mpeg1video -b:v 800k"            "-c:a ac3 -ac 2"
stream h264-sar64x45-aac-stereo 720x576   25 "$h264 -vf setsar=64/45"               "-c:a aac -ac 2"
stream h264-sar12x11-aac-mono   704x576   25 "$h264 -vf setsar=12/11"               "-c:a aac -ac 1 -ar 32000"
stream h264-1080-latm-mono      1920x1080 25 "$h264"                                "-c:a aac -ac 1 -mpegts_flags latm"
stream h264-720p50-latm-stereo  1280x720  50 "$h264"                                "-c:a aac -ac 2 -ar 44100 -mpegts_flags latm"

# Single pictures for still pictures: MPEG-2 and H.264 intra pictures.
ff -f lavfi -i "testsrc=size=1280x720:rate=25" -frames:v 1 -c:v mpeg2video -q:v 4 -f mpeg2video "$folder/still-1280x720.m2v"
probe "$folder/still-1280x720.m2v"
ff -f lavfi -i "testsrc=size=640x360:rate=25" -frames:v 1 -c:v libx264 -preset ultrafast -f h264 "$folder/still-640x360.264"
probe "$folder/still-640x360.264"

# An MPEG audio clip of ten frames (0.24 s) for the audio clip player.
ff -f lavfi -i "sine=frequency=880:sample_rate=48000:duration=0.24" -c:a mp2 -ac 1 -b:a 64k -f mp2 "$folder/clip.mp2"
probe "$folder/clip.mp2"

touch "$folder/$marker"
