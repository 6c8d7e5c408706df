#!/usr/bin/env bash
# Makes the multiplexes of the channel scanning tests and the scan benchmark once in a folder (the
# build tree's scan-streams), with ffmpeg, each two seconds of MPEG audio per service (a tuner
# plays it in a loop), PAT, PMTs and SDT repeated every 500 ms:
#   two.ts    transport stream 0x1001, original network 0x233A: services 257 "Alpha" and 258
#             "Beta" (-program title; the provider stays ffmpeg's own, "FFmpeg");
#   one.ts    transport stream 0x2002, original network 0x233A: service 514 "Gamma" of provider
#             "Other" (-metadata service_name/service_provider, -mpegts_service_id);
#   eight.ts  transport stream 0x3003, original network 0x233A: services 769 to 776 "S1" to "S8"
#             (provider "FFmpeg").
# Beside each file, <file>.probe holds what ffprobe reads in it. The encoder runs on one thread,
# so the streams are the same on every machine; several test processes may call it at once.
#   tools/make-scan-test-streams.sh <folder>
set -euo pipefail
folder="${1:?usage: make-scan-test-streams.sh <folder>}"
marker=complete
. "$(dirname "$0")/test-streams-prologue.sh"
probe() { ffprobe -v error -show_programs -of flat=s=_ "$1" > "$1.probe"; }
tone() { echo "-f lavfi -i sine=frequency=$1:sample_rate=48000:duration=2"; }
common="-c:a mp2 -b:a 64k -ac 1 -threads 1 -mpegts_original_network_id 0x233A -pat_period 0.5 -sdt_period 0.5 -f mpegts"

ff $(tone 440) $(tone 660) -map 0 -map 1 -streamid 0:0x101 -streamid 1:0x111 \
   -program program_num=257:title=Alpha:st=0 -program program_num=258:title=Beta:st=1 \
   -mpegts_transport_stream_id 0x1001 $common "$folder/two.ts"
probe "$folder/two.ts"

ff $(tone 550) -map 0 -streamid 0:0x201 -metadata service_name=Gamma -metadata service_provider=Other \
   -mpegts_service_id 514 -mpegts_transport_stream_id 0x2002 $common "$folder/one.ts"
probe "$folder/one.ts"

inputs="" maps="" programs=""
for i in 1 2 3 4 5 6 7 8; do
  inputs="$inputs $(tone $((300 + 50 * i)))"
  maps="$maps -map $((i - 1)) -streamid $((i - 1)):$((0x300 + 16 * i))"
  programs="$programs -program program_num=$((768 + i)):title=S$i:st=$((i - 1))"
done
ff $inputs $maps $programs -mpegts_transport_stream_id 0x3003 $common "$folder/eight.ts"
probe "$folder/eight.ts"

touch "$folder/$marker"
