# Sourced by the makers of test streams (make-media-, make-audio- and make-dvr-test-streams.sh)
# with $folder and $marker set: makes the folder; lets the first of several processes make the
# streams while the others wait on its lock; leaves when the marker says they are made; checks for
# ffmpeg; and gives `ff`, a quiet ffmpeg that overwrites.
mkdir -p "$folder"
exec 9>"$folder/.lock"
flock 9
[ -f "$folder/$marker" ] && exit 0
if ! command -v ffmpeg >/dev/null; then
  echo "$(basename "$0" .sh): ffmpeg is missing (tools/setup-deps.sh installs it)" >&2
  exit 1
fi

ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
