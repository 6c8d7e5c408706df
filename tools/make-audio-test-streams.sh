#!/usr/bin/env bash
# Makes the audio test streams once in a folder (the build tree's audio-streams): transport streams
# of audio only, with chosen PIDs, languages and dispositions, in the forms the receiver reads from
# a PMT, and dual-mono MPEG audio layer II made with libtwolame. Beside each file, <file>.probe holds
# what ffprobe reads in it (-show_streams, flat format); the SI captures whose audio the tests read
# are probed into the folder as well. Several test processes may call it at once: the first makes
# the streams, the others wait for it.
#   tools/make-audio-test-streams.sh <folder>
set -euo pipefail
folder="${1:?usage: make-audio-test-streams.sh <folder>}"
fixtures="$(cd "$(dirname "$0")/../tests/fixtures/streams" && pwd)"
marker=complete
. "$(dirname "$0")/test-streams-prologue.sh"
probe() { ffprobe -v error -show_streams -of flat=s=_ "$1" > "$2.probe"; }
tone() { echo "-f lavfi -i sine=frequency=$1:sample_rate=48000:duration=1"; }

# Seven languages in MPEG audio, AC-3, E-AC-3 and AAC in ADTS, the AC-3 kinds as DVB private data
# (stream type 6 with their descriptors): PIDs 0x101 to 0x107.
ff $(tone 440) $(tone 660) \
   -map 0 -map 1 -map 0 -map 1 -map 0 -map 0 -map 1 \
   -c:a:0 mp2 -c:a:1 ac3 -c:a:2 eac3 -c:a:3 aac -c:a:4 mp2 -c:a:5 mp2 -c:a:6 mp2 -ac 2 \
   -metadata:s:a:0 language=ger -metadata:s:a:1 language=eng -metadata:s:a:2 language=fre \
   -metadata:s:a:3 language=ita -metadata:s:a:4 language=eng -metadata:s:a:5 language=ger \
   -metadata:s:a:6 language=spa \
   -disposition:a:4 visual_impaired -disposition:a:5 hearing_impaired -disposition:a:6 clean_effects \
   -streamid 0:0x101 -streamid 1:0x102 -streamid 2:0x103 -streamid 3:0x104 -streamid 4:0x105 -streamid 5:0x106 -streamid 6:0x107 \
   -mpegts_flags system_b -f mpegts "$folder/languages.ts"
probe "$folder/languages.ts" "$folder/languages.ts"

# AAC in LATM, one of them audio description: PIDs 0x201 and 0x202.
ff $(tone 440) -map 0 -map 0 -c:a aac -ac 2 \
   -metadata:s:a:0 language=spa -metadata:s:a:1 language=eng -disposition:a:1 visual_impaired \
   -streamid 0:0x201 -streamid 1:0x202 -mpegts_flags latm -f mpegts "$folder/latm.ts"
probe "$folder/latm.ts" "$folder/latm.ts"

# Dual-channel MPEG audio layer II: two tones on two independent channels, announced with two
# languages (PID 0x301) and with one (PID 0x302).
ff $(tone 440) $(tone 880) -filter_complex "[0][1]amerge=inputs=2[a]" -map "[a]" \
   -c:a libtwolame -mode dual_channel -b:a 192k -metadata:s:a:0 language=ger,eng \
   -streamid 0:0x301 -f mpegts "$folder/dual-mono-two.ts"
probe "$folder/dual-mono-two.ts" "$folder/dual-mono-two.ts"
ff $(tone 440) $(tone 880) -filter_complex "[0][1]amerge=inputs=2[a]" -map "[a]" \
   -c:a libtwolame -mode dual_channel -b:a 192k -metadata:s:a:0 language=ger \
   -streamid 0:0x302 -f mpegts "$folder/dual-mono-one.ts"
probe "$folder/dual-mono-one.ts" "$folder/dual-mono-one.ts"

for capture in uk-dvbt-bbcnews-mheg-hbbtv.ts au-dvbt-abcnews-hbbtv.ts; do
  probe "$fixtures/$capture" "$folder/$capture"
done

touch "$folder/$marker"
