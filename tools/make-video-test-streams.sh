#!/usr/bin/env bash
# Makes the video path's test streams once in a folder (the build tree's video-streams): one
# second of video alone, PCR on the video PID 0x100, in the sizes the scaling rules treat apart:
#   mpeg2-352x576.ts, mpeg2-544x576.ts, mpeg2-720x576.ts  MPEG-2, 4:3;
#   mpeg2-720x576-16x9.ts                                 MPEG-2, 16:9;
#   h264-1280x720.ts, h264-1440x1080.ts                   H.264.
# Beside each file, <file>.probe holds what ffprobe reads in it. The encoders run on one thread.
#   tools/make-video-test-streams.sh <folder>
set -euo pipefail
folder="${1:?usage: make-video-test-streams.sh <folder>}"
marker=complete
. "$(dirname "$0")/test-streams-prologue.sh"
probe() { ffprobe -v error -show_streams -of flat=s=_ "$1" > "$1.probe"; }

# stream <name> <size> <video options>
stream() {
  ff -f lavfi -i "testsrc=size=$2:rate=25:duration=1" $3 -threads 1 -streamid 0:0x100 \
     -f mpegts -pcr_period 40 "$folder/$1.ts"
  probe "$folder/$1.ts"
}

mpeg2="-c:v mpeg2video -b:v 800k -g 12"
h264="-c:v libx264 -preset ultrafast -g 12"

stream mpeg2-352x576      352x576   "$mpeg2 -aspect 4:3"
stream mpeg2-544x576      544x576   "$mpeg2 -aspect 4:3"
stream mpeg2-720x576      720x576   "$mpeg2 -aspect 4:3"
stream mpeg2-720x576-16x9 720x576   "$mpeg2 -aspect 16:9"
stream h264-1280x720      1280x720  "$h264"
stream h264-1440x1080     1440x1080 "$h264 -vf setsar=4/3"

touch "$folder/$marker"
