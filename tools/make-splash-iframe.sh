#!/usr/bin/env bash
# Makes the picture shown behind data-only services: one MPEG-2 intra picture of 720 x 576 (a
# dark blue gradient) with a sequence header and a sequence end code, written as the byte array
# of porting/system/zaz_splash_iframe.cpp. Needs ffmpeg and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -hide_banner -loglevel error -y -f lavfi \
  -i "gradients=s=720x576:c0=0x0a1a3a:c1=0x203868:x0=0:y0=0:x1=0:y1=576:n=2,format=yuv420p" \
  -frames:v 1 -c:v mpeg2video -q:v 4 -g 1 -f mpeg2video "$work/picture.m2v"
printf '\x00\x00\x01\xb7' >> "$work/picture.m2v"
/usr/bin/python3 - "$work/picture.m2v" porting/system/zaz_splash_iframe.cpp <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
lines = []
for start in range(0, len(data), 16):
    lines.append("    " + ", ".join("0x%02x" % b for b in data[start:start + 16]) + ",")
with open(sys.argv[2], "w") as out:
    out.write("// Made by tools/make-splash-iframe.sh: one MPEG-2 intra picture of 720 x 576 with its sequence\n")
    out.write("// header and sequence end code, shown behind services that carry no video.\n")
    out.write('#include "porting/system/zaz_splash_iframe.h"\n\n')
    out.write("const unsigned char zaz_splash_iframe[] = {\n")
    out.write("\n".join(lines) + "\n};\n\n")
    out.write("const unsigned zaz_splash_iframe_size = sizeof zaz_splash_iframe;\n")
PY
