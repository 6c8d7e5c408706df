#!/usr/bin/env bash
# Makes the streams of the DVR and transport-stream player tests once in a folder (the build
# tree's dvr-streams), with ffmpeg: a 19.6-second MPEG-2 video and MPEG audio service (its PCR on
# the video PID; 490 pictures) and a 10-second radio service (audio only, its PCR on the audio
# PID). Beside each file, <file>.probe holds what ffprobe reads in it (-show_streams -show_format,
# flat format).
# The encoders run on one thread, so the streams are the same on every machine. Several test
# processes may call it at once: the first makes the streams, the others wait.
#   tools/make-dvr-test-streams.sh <folder>
set -euo pipefail
folder="${1:?usage: make-dvr-test-streams.sh <folder>}"
marker=complete.3
. "$(dirname "$0")/test-streams-prologue.sh"
probe() { ffprobe -v error -show_streams -show_format -of flat=s=_ "$1" > "$1.probe"; }

ff -f lavfi -i "testsrc=size=176x144:rate=25:duration=19.6" \
   -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=19.6" \
   -c:v mpeg2video -b:v 300k -g 12 -c:a mp2 -b:a 64k -threads 1 \
   -f mpegts -pcr_period 40 -mpegts_service_id 4161 -mpegts_transport_stream_id 4097 \
   "$folder/dvr-mpeg2.ts"
probe "$folder/dvr-mpeg2.ts"

ff -f lavfi -i "sine=frequency=880:sample_rate=48000:duration=10" \
   -c:a mp2 -b:a 64k -threads 1 -f mpegts -pcr_period 40 -mpegts_service_id 4162 \
   "$folder/dvr-radio.ts"
probe "$folder/dvr-radio.ts"

touch "$folder/$marker"
