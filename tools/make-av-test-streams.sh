#!/usr/bin/env bash
# Makes the picture and sound test streams of the decoders with ffmpeg: a colour a second (red,
# green, blue, yellow, magenta, cyan, then again) with the frame number burnt in at the top left,
# and a 1 kHz sine, as transport streams of one programme:
#   mpeg2-sd-4x3-mp2.ts    MPEG-2 720 x 576 4:3, MPEG-1 layer II stereo
#   mpeg2-sd-16x9-mp2.ts   MPEG-2 720 x 576 16:9, MPEG-1 layer II stereo
#   h264-hd-aac.ts         H.264 1920 x 1080, AAC stereo in ADTS
#   hevc-hd-aac.ts         HEVC 1920 x 1080, AAC stereo in ADTS (only where ffmpeg has libx265)
#   dual-mono-mp2.ts       MPEG-2 SD with a dual-channel layer II pair: 1 kHz left, 500 Hz right
#   tone-500-mp2.ts        a 500 Hz MPEG-1 layer II tone alone (an audio description track)
#   tone-ac3-dialnorm-20.ts the 1 kHz tone alone in AC-3, its dialogue level signalled as -20 dBFS
#   iframe.m2v             one MPEG-2 intra picture (the first second's colour), and iframe.png
#                          ffmpeg's own decoding of it
#   broadcast/             a headend of one multiplex without a NIT on UHF channel 21, patterns.ts,
#                          the streams above as five services ("Pattern SD 4:3", "Pattern SD
#                          16:9", "Pattern HD", and "Pattern 4:3 AFD 10" and "Pattern 16:9 AFD 3":
#                          the SD streams with that active format in each picture's user data)
# Each beside its colours: colours.txt holds the RGB of each second. With "sd-4x3" after the
# seconds only mpeg2-sd-4x3-mp2.ts and colours.txt are made (the minute of the sync test: the HD
# encodes of a minute cost several times its whole check).
# Usage: make-av-test-streams.sh <folder> [seconds] [sd-4x3]
# Test processes that run side by side share the folder: the first makes the streams while the
# others wait on its lock, and the marker tells later runs that they are made.
set -euo pipefail
folder=${1:?usage: make-av-test-streams.sh <folder> [seconds]}
seconds=${2:-6}
only=${3:-}
marker=complete-5-$seconds${only:+-$only}
. "$(dirname "$0")/test-streams-prologue.sh"

colours=(0xD02020 0x20C020 0x2020D0 0xD0D020 0xD020D0 0x20D0D0)
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# The colour pattern at a size: one colour source a second, joined.
pattern() {
  local size=$1 rate=$2 graph="" inputs=""
  for ((i = 0; i < seconds; i++)); do
    local c=${colours[$((i % ${#colours[@]}))]}
    graph+="color=c=${c}:s=${size}:r=${rate}:d=1[c$i];"
    inputs+="[c$i]"
  done
  local text=""
  if [ -f "$font" ]; then
    text=",drawtext=fontfile=${font}:text='%{frame_num}':x=8:y=8:fontsize=24:fontcolor=white:box=1:boxcolor=black"
  fi
  echo "${graph}${inputs}concat=n=${seconds}:v=1:a=0${text},format=yuv420p[v]"
}

tone="sine=frequency=1000:sample_rate=48000:duration=${seconds}"

colours_file() {
  for ((i = 0; i < seconds; i++)); do
    c=${colours[$((i % ${#colours[@]}))]}
    echo "$i $((16#${c:2:2})) $((16#${c:4:2})) $((16#${c:6:2}))"
  done > "$folder/colours.txt"
}

ff -filter_complex "$(pattern 720x576 25)" -f lavfi -i "$tone" -map '[v]' -map 0:a \
   -c:v mpeg2video -b:v 3M -g 12 -bf 2 -aspect 4:3 -c:a mp2 -ac 2 -b:a 192k \
   -mpegts_service_id 1 -mpegts_pmt_start_pid 0x100 -mpegts_start_pid 0x101 "$folder/mpeg2-sd-4x3-mp2.ts"
case "$only" in
  "") ;;
  sd-4x3) colours_file; touch "$folder/$marker"; exit 0 ;;
  *) echo "make-av-test-streams.sh: unknown set $only (sd-4x3)" >&2; exit 2 ;;
esac
ff -filter_complex "$(pattern 720x576 25)" -f lavfi -i "$tone" -map '[v]' -map 0:a \
   -c:v mpeg2video -b:v 3M -g 12 -bf 2 -aspect 16:9 -c:a mp2 -ac 2 -b:a 192k \
   -mpegts_service_id 1 -mpegts_pmt_start_pid 0x100 -mpegts_start_pid 0x101 "$folder/mpeg2-sd-16x9-mp2.ts"
ff -filter_complex "$(pattern 1920x1080 25)" -f lavfi -i "$tone" -map '[v]' -map 0:a \
   -c:v libx264 -preset veryfast -g 25 -bf 2 -aspect 16:9 -c:a aac -ac 2 -b:a 128k \
   -mpegts_service_id 1 -mpegts_pmt_start_pid 0x100 -mpegts_start_pid 0x101 "$folder/h264-hd-aac.ts"
if ffmpeg -hide_banner -encoders 2>/dev/null | grep libx265 >/dev/null; then
  ff -filter_complex "$(pattern 1920x1080 25)" -f lavfi -i "$tone" -map '[v]' -map 0:a \
     -c:v libx265 -preset ultrafast -x265-params log-level=error:keyint=25:bframes=2 -c:a aac -ac 2 -b:a 128k \
     -mpegts_service_id 1 -mpegts_pmt_start_pid 0x100 -mpegts_start_pid 0x101 "$folder/hevc-hd-aac.ts"
fi
ff -f lavfi -i "sine=frequency=1000:sample_rate=48000:duration=${seconds}" \
   -f lavfi -i "sine=frequency=500:sample_rate=48000:duration=${seconds}" \
   -filter_complex "$(pattern 720x576 25);[0:a][1:a]join=inputs=2:channel_layout=stereo[a]" -map '[v]' -map '[a]' \
   -c:v mpeg2video -b:v 3M -g 12 -aspect 16:9 -c:a libtwolame -mode dual_channel -b:a 192k \
   -mpegts_service_id 1 -mpegts_pmt_start_pid 0x100 -mpegts_start_pid 0x101 "$folder/dual-mono-mp2.ts" 2>/dev/null ||
  rm -f "$folder/dual-mono-mp2.ts"
ff -f lavfi -i "sine=frequency=500:sample_rate=48000:duration=${seconds}" -c:a mp2 -ac 2 -b:a 192k \
   -mpegts_service_id 1 -mpegts_pmt_start_pid 0x100 -mpegts_start_pid 0x102 "$folder/tone-500-mp2.ts"
ff -f lavfi -i "$tone" -c:a ac3 -ac 2 -b:a 192k -dialnorm -20 \
   -mpegts_service_id 1 -mpegts_pmt_start_pid 0x100 -mpegts_start_pid 0x102 "$folder/tone-ac3-dialnorm-20.ts"
ff -f lavfi -i "color=c=${colours[0]}:s=720x576:r=25:d=1,drawtext=fontfile=${font}:text='QUOLT':x=200:y=250:fontsize=96:fontcolor=white" \
   -frames:v 1 -c:v mpeg2video -q:v 3 -aspect 4:3 -f mpeg2video "$folder/iframe.m2v"
ff -i "$folder/iframe.m2v" -frames:v 1 "$folder/iframe.png"

# The broadcast: one multiplex of the streams, each a service of its own.
mkdir -p "$folder/broadcast"
# An SD stream whose pictures carry an active format description (AFD).
with_afd() {  # <input.ts> <afd> <output.ts>
  ff -i "$1" -map 0:v -c copy -f mpeg2video "$3.m2v"
  "$(dirname "$0")/mpeg2-afd.py" "$3.m2v" "$3.afd.m2v" "$2"
  ff -fflags +genpts -r 25 -f mpegvideo -i "$3.afd.m2v" -i "$1" -map 0:v -map 1:a -c copy "$3"
  rm -f "$3.m2v" "$3.afd.m2v"
}
with_afd "$folder/mpeg2-sd-4x3-mp2.ts" 10 "$folder/afd10.ts"
with_afd "$folder/mpeg2-sd-16x9-mp2.ts" 3 "$folder/afd3.ts"
names=("Pattern SD 4:3" "Pattern SD 16:9" "Pattern HD" "Pattern 4:3 AFD 10" "Pattern 16:9 AFD 3")
args=()
for ((n = 0; n < ${#names[@]}; n++)); do
  args+=(-map "$n:v" -map "$n:a" -program "program_num=$((n + 1)):st=$((2 * n)):st=$((2 * n + 1))"
         -metadata:p:$n "service_name=${names[$n]}" -metadata:p:$n service_provider=Quolt)
done
ff -i "$folder/mpeg2-sd-4x3-mp2.ts" -i "$folder/mpeg2-sd-16x9-mp2.ts" -i "$folder/h264-hd-aac.ts" -i "$folder/afd10.ts" \
   -i "$folder/afd3.ts" "${args[@]}" -c copy -mpegts_transport_stream_id 0x300 -mpegts_pmt_start_pid 0x100 \
   -mpegts_start_pid 0x200 "$folder/broadcast/patterns.ts"
rm -f "$folder/afd10.ts" "$folder/afd3.ts"
cat > "$folder/broadcast/headend.txt" <<EOF
# The decoders' test streams on air (tools/make-av-test-streams.sh)
# system  kHz     settings
T   474000   bandwidth=8 file=patterns.ts
EOF

colours_file
touch "$folder/$marker"
