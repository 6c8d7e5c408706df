#!/usr/bin/env bash
# Makes the demo broadcast in a folder, once: two small multiplexes made with ffmpeg (test-card
# video and a tone, each its own service with a PCR, a few seconds that the tuners play in a loop)
# and the headend file that puts them on air (format in the README).
#   tools/make-demo-broadcast.sh <folder>
set -euo pipefail
folder="${1:?usage: make-demo-broadcast.sh <folder>}"
[ -f "$folder/headend.txt" ] && exit 0

if ! command -v ffmpeg >/dev/null; then
  echo "make-demo-broadcast: ffmpeg is missing (tools/setup-deps.sh installs it)" >&2
  exit 1
fi
mkdir -p "$folder"
work="$(mktemp -d "$folder/.making-XXXXXX")"
trap 'rm -rf "$work"' EXIT

seconds=4

# make_multiplex <file> <video source> <tone Hz> <service id> <service name> <ts id> <mux rate>
make_multiplex() {
  ffmpeg -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "$2=size=320x240:rate=25:duration=$seconds" \
    -f lavfi -i "sine=frequency=$3:sample_rate=48000:duration=$seconds" \
    -c:v mpeg2video -b:v 600k -maxrate 600k -bufsize 600k -g 12 \
    -c:a mp2 -b:a 96k \
    -f mpegts -muxrate "$7" -pcr_period 40 \
    -mpegts_service_id "$4" -mpegts_transport_stream_id "$6" -mpegts_original_network_id 9018 \
    -metadata service_provider="Quolt" -metadata service_name="$5" \
    "$1"
}

make_multiplex "$work/mux1.ts" testsrc 440 4161 "Quolt One" 4097 2000000
make_multiplex "$work/mux2.ts" smptebars 880 8321 "Quolt Two" 8193 1500000

cat > "$work/headend.txt" <<'HEADEND'
# The demo broadcast of the PC receiver: two terrestrial multiplexes.
lock-delay-ms 100
# system  kHz     settings                                           stream
T2        474000  bandwidth=8 plp=0 strength=84 quality=92 cell=4660 file=mux1.ts
T         506000  bandwidth=8 strength=72 quality=81 cell=4660       file=mux2.ts
HEADEND

mv "$work/mux1.ts" "$work/mux2.ts" "$folder/"
mv "$work/headend.txt" "$folder/headend.txt"   # last: its presence means the broadcast is whole
