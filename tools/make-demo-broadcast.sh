#!/usr/bin/env bash
# Makes the demo broadcast in a folder, once: four terrestrial multiplexes on UK UHF channels
# (DVB-T and DVB-T2) with a dozen television and radio services, one of them scrambled, whose
# video and audio ffmpeg encodes (MPEG-2 and H.264, MP2 and AAC, a few seconds that the tuners play in a loop) and whose
# tables our own tool writes (PAT, PMTs, NIT with frequencies and channel numbers, SDT, EIT
# present/following and an eight-day schedule with content identifiers, TDT and TOT, and Quolt
# Three's related content table), and the headend file that puts them on air with the broadcast
# clock at the start of the schedule (format in docs/simulated-platform.md).
#   tools/make-demo-broadcast.sh <folder> [--guide-load | --regions | --list-load | --short-episodes | --search-schedule | --hbbtv]
# With --guide-load it makes the guide load instead: one multiplex of 100 radio services with the
# same eight-day schedule each (the receiver's guide benchmark); with --regions the demo broadcast
# whose network names regions of England and Wales and means each multiplex for one of them;
# with --list-load three multiplexes of 100 radio services each (a channel list of 300); with
# --short-episodes the first multiplex alone, whose series show three half-minute episodes from a
# minute and a half after the clock's start (a booked series records within four minutes); with
# --search-schedule one multiplex of four television and two radio services whose eight-day
# schedule is the guide search's known one (names, genres, overlapping revised events), and its
# description (search-schedule.json) that tools/schedule-search-reference.py reads; with --hbbtv
# the demo broadcast whose "Quolt One" carries the developers' HbbTV test application: an AIT
# starting it from an object carousel, which also holds a stream event object whose events come on
# a stream of their own (tools/hbbtv-test-stream.py --into-demo writes them into the first
# multiplex).
# The tool is tools/demobroadcast (target make-demo-si); QUOLT_DEMO_SI names a built one,
# otherwise it is compiled here.
set -euo pipefail
folder="${1:?usage: make-demo-broadcast.sh <folder> [--guide-load | --regions | --list-load | --short-episodes | --search-schedule | --hbbtv]}"
plan=()
hbbtv=""
case "${2:-}" in
  "") ;;
  --hbbtv) hbbtv=yes ;;
  --guide-load) plan=(--guide-load) ;;
  --regions) plan=(--regions) ;;
  --list-load) plan=(--list-load) ;;
  --short-episodes) plan=(--short-episodes) ;;
  --search-schedule) plan=(--search-schedule) ;;
  *) echo "usage: make-demo-broadcast.sh <folder> [--guide-load | --regions | --list-load | --short-episodes | --search-schedule | --hbbtv]" >&2; exit 2 ;;
esac
# The plan's version: a broadcast made by an older plan is made anew (under a lock, as several
# test programs may ask at once). Version 3: the subtitles show a bar every other display set;
# version 4: the schedule carries programme and series identifiers, the SDT their authority;
# version 5: a scrambled pay service on channel 35; version 6: Quolt One's events link to their
# HD simulcasts on Quolt One HD; version 7: Quolt Five carries audio description in English and
# in Welsh; version 8: the short-episode broadcast's episodes last half a minute, the first a
# minute and a half after the clock's start; version 9: the search schedule's broadcast and its
# description; version 10: the schedule's sections packed back to back in groups; version 11: each
# group's packets paced over the time to the next; version 12: the H.264 video encoded on one
# thread, so that every making gives the same bytes; version 13: Quolt Three carries a related
# content table (a programme and a series to book) and its first programme recommendation CRIDs.
version=13
# The HbbTV test application's own version beside the plan's (a folder of the plain demo broadcast
# is not one of these).
if [ -n "$hbbtv" ]; then version="$version-hbbtv1"; fi
[ -f "$folder/headend.txt" ] && [ "$(cat "$folder/plan-version" 2>/dev/null)" = "$version" ] && exit 0
# The script writes only into a folder it made, which its plan-version file marks: a folder with
# anything else in it and no mark (a viewer's own broadcast, a headend.txt written by hand) is left
# exactly as it is. A lock or a making in progress of another run does not count. The contents are
# looked at before the mark: a run making the folder writes its mark before anything else, so
# contents seen mean a mark already there, however long this check is held up between the two.
if [ -d "$folder" ] && [ -n "$(find "$folder" -mindepth 1 -maxdepth 1 ! -name .lock ! -name '.making-*' -print -quit)" ] &&
   [ ! -f "$folder/plan-version" ]; then
  echo "make-demo-broadcast: $folder holds a broadcast that is not the demo's (no plan-version file): left as it is" >&2
  exit 0
fi
mkdir -p "$folder"
exec 9> "$folder/.lock"
flock 9
[ -f "$folder/headend.txt" ] && [ "$(cat "$folder/plan-version" 2>/dev/null)" = "$version" ] && exit 0
if [ -f "$folder/headend.txt" ] && [ ! -f "$folder/plan-version" ]; then
  echo "make-demo-broadcast: $folder holds a headend.txt that is not the demo's: left as it is" >&2
  exit 0
fi
# The mark first: from here on the folder is the demo's, whatever is moved into it next.
echo "$version" > "$folder/plan-version"
rm -f "$folder/headend.txt"

if ! command -v ffmpeg >/dev/null; then
  echo "make-demo-broadcast: ffmpeg is missing (tools/setup-deps.sh installs it)" >&2
  exit 1
fi
source="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d "$folder/.making-XXXXXX")"
trap 'rm -rf "$work"' EXIT

tool="${QUOLT_DEMO_SI:-}"
if [ -z "$tool" ] || [ ! -x "$tool" ]; then
  tool="$work/make-demo-si"
  compiler="${CXX:-c++}"
  command -v ccache >/dev/null && compiler="ccache $compiler"
  $compiler -std=c++17 -O1 -I "$source" -o "$tool" \
    "$source"/tools/demobroadcast/*.cpp "$source"/platform/broadcast/*.cpp "$source"/utilities/QuoltCrc.cpp
fi
"$tool" ${plan[@]+"${plan[@]}"} "$work"
if [ -n "$hbbtv" ]; then
  /usr/bin/python3 "$source/tools/hbbtv-test-stream.py" --into-demo "$work/mux1.ts"
fi

mv "$work"/mux*.ts "$folder/"
if [ -f "$work/search-schedule.json" ]; then mv "$work/search-schedule.json" "$folder/"; fi
mv "$work/headend.txt" "$folder/headend.txt"   # last: its presence means the broadcast is whole
