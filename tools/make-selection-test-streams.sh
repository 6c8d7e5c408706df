#!/usr/bin/env bash
# Makes the multiplexes of the service selection tests and the zap benchmark once in a folder (the
# build tree's selection-streams), with ffmpeg, each two seconds long (a tuner plays it in a loop):
#   mpeg2-<ms>.ts  transport stream 0x1001: service 257 (MPEG-2 video 0x200; MPEG audio layer II
#                  "eng" 0x201; AC-3 "ger" 0x202; MPEG audio "eng" for the visually impaired 0x203)
#                  and service 258 (MPEG-2 video 0x210; MPEG audio "eng" 0x211);
#   h264-<ms>.ts   transport stream 0x2002: service 514 (H.264 video 0x300; MPEG audio "eng" 0x301;
#                  AC-3 "ger" 0x302).
# <ms> is the PAT and PMT repetition, 100 and 500 ms (ffmpeg -pat_period). Each PCR is on its
# service's video PID; AC-3 is DVB private data (stream type 6 with the AC-3 descriptor). Beside
# each file, <file>.probe holds what ffprobe reads in it. The encoders run on one thread, so the
# streams are the same on every machine; several test processes may call it at once.
#   tools/make-selection-test-streams.sh <folder>
set -euo pipefail
folder="${1:?usage: make-selection-test-streams.sh <folder>}"
marker=complete
. "$(dirname "$0")/test-streams-prologue.sh"
probe() { ffprobe -v error -show_streams -show_programs -of flat=s=_ "$1" > "$1.probe"; }
video() { echo "-f lavfi -i $1=size=176x144:rate=25:duration=2"; }
tone() { echo "-f lavfi -i sine=frequency=$1:sample_rate=48000:duration=2"; }

for ms in 100 500; do
  period=$(printf '0.%03d' "$ms")
  ff $(video testsrc) $(tone 440) $(tone 660) $(tone 550) $(video smptebars) $(tone 880) \
     -map 0 -map 1 -map 2 -map 3 -map 4 -map 5 \
     -c:v mpeg2video -b:v 200k -g 12 -c:a mp2 -c:a:1 ac3 -b:a 64k -ac 2 -threads 1 \
     -metadata:s:a:0 language=eng -metadata:s:a:1 language=ger -metadata:s:a:2 language=eng \
     -metadata:s:a:3 language=eng -disposition:a:2 visual_impaired \
     -streamid 0:0x200 -streamid 1:0x201 -streamid 2:0x202 -streamid 3:0x203 -streamid 4:0x210 -streamid 5:0x211 \
     -program program_num=257:title=One:st=0:st=1:st=2:st=3 -program program_num=258:title=Two:st=4:st=5 \
     -mpegts_flags system_b -mpegts_transport_stream_id 0x1001 -mpegts_original_network_id 0x233A \
     -pat_period "$period" -pcr_period 40 -f mpegts "$folder/mpeg2-$ms.ts"
  probe "$folder/mpeg2-$ms.ts"
  ff $(video testsrc2) $(tone 440) $(tone 660) \
     -map 0 -map 1 -map 2 \
     -c:v libx264 -preset ultrafast -b:v 200k -g 12 -c:a mp2 -c:a:1 ac3 -b:a 64k -ac 2 -threads 1 \
     -metadata:s:a:0 language=eng -metadata:s:a:1 language=ger \
     -streamid 0:0x300 -streamid 1:0x301 -streamid 2:0x302 \
     -mpegts_flags system_b -mpegts_service_id 514 -mpegts_transport_stream_id 0x2002 \
     -mpegts_original_network_id 0x233A -pat_period "$period" -pcr_period 40 -f mpegts "$folder/h264-$ms.ts"
  probe "$folder/h264-$ms.ts"
done

touch "$folder/$marker"
