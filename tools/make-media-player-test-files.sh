#!/usr/bin/env bash
# Makes the media player's test files once in a folder (the build tree's media-player-files): a
# short clip of picture and sound in each container the player takes, one with two sound tracks,
# AVI files with an Xvid and a DivX FourCC, and an FLV file. Beside each file, <file>.probe holds
# what ffprobe reads in it (-show_format -show_streams, flat format).
#   tools/make-media-player-test-files.sh <folder>
set -euo pipefail
folder="${1:?usage: make-media-player-test-files.sh <folder>}"
marker=complete
. "$(dirname "$0")/test-streams-prologue.sh"
probe() { ffprobe -v error -show_format -show_streams -of flat=s=_ "$1" > "$1.probe"; }

video="-f lavfi -i testsrc=size=320x240:rate=25:duration=3"
tone() { echo "-f lavfi -i sine=frequency=$1:sample_rate=48000:duration=3"; }

# clip <name> <input and codec options...>
clip() {
  local name="$1"
  shift
  ff "$@" -threads 1 "$folder/$name"
  probe "$folder/$name"
}

h264="-c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p"
clip h264-aac.mp4 $video $(tone 440) $h264 -c:a aac -ac 2 -shortest
clip h264-two-audio.mp4 $video $(tone 440) $(tone 880) -map 0 -map 1 -map 2 $h264 -c:a aac -ac 2 -shortest
clip h264-ac3.mkv $video $(tone 440) $h264 -c:a ac3 -ac 2 -shortest
clip mpeg2-mp2.ts $video $(tone 440) -c:v mpeg2video -b:v 800k -g 12 -c:a mp2 -ac 2 -f mpegts -shortest
clip mpeg1-mp2.mpg $video $(tone 440) -c:v mpeg1video -b:v 800k -g 12 -c:a mp2 -ac 2 -f mpeg -shortest
clip mpeg2-ac3.vob $video $(tone 440) -c:v mpeg2video -b:v 800k -g 12 -c:a ac3 -ac 2 -f vob -shortest
clip xvid-mp3.avi $video $(tone 440) -c:v mpeg4 -vtag XVID -c:a libmp3lame -ac 2 -shortest
clip divx-mp3.avi $video $(tone 440) -c:v mpeg4 -vtag DX50 -c:a libmp3lame -ac 2 -shortest
clip h264-mp3.avi $video $(tone 440) $h264 -c:a libmp3lame -ac 2 -shortest
clip wmv2-wma.asf $video $(tone 440) -c:v wmv2 -c:a wmav2 -ac 2 -shortest
clip flv1-mp3.flv $video $(tone 440) -c:v flv1 -c:a libmp3lame -ac 2 -ar 44100 -shortest
clip tone.wav $(tone 440) -c:a pcm_s16le -ac 2
clip tone.mp3 $(tone 440) -c:a libmp3lame -ac 2

touch "$folder/$marker"
