#!/usr/bin/env bash
# Installs what is missing, builds the receiver, prepares its root folder with the demo
# broadcast (once) and starts it. The test-tool console reads standard input: try "help".
#   tools/run-receiver.sh [--window] [--broadcast DIR] [--help]
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'EOF'
usage: tools/run-receiver.sh [--window] [--broadcast DIR] [--help]

Builds the receiver and starts it on the PC, on a root folder of its own ($QUOLT_ROOT, by default
build/demo-root), beside an HD set on its HDMI cable (1080p, the usual formats and two-channel
sound). The console reads standard input: try "help".

  --window         shows display 0 (the HDMI output) in a window, scaled to it, with the sound,
                   the keyboard standing in for the remote control:
                     arrows          up, down, left, right
                     Enter           OK
                     Backspace, Esc  exit (back)
                     0 to 9          digits
                     F1 F2 F3 F4     red, green, yellow, blue
                     Page Up/Down    programme up, down
                     + and -         volume up, down
                     M  menu    G  guide    I  info    T  text    S  subtitles    P  power
                   Closing the window ends the receiver. Without it the receiver runs headless.
  --broadcast DIR  puts DIR's broadcast on air instead of the demo broadcast: DIR holds a
                   headend.txt and the transport-stream files it names (docs/simulated-platform.md);
                   tools/headend-line.py FILE.ts proposes the line of a capture. DIR is only read.
                   Run the automatic search (installation menu, or "SCAN") to find its services.
  --help           this text.
EOF
}

window=0
broadcast=""
while [ $# -gt 0 ]; do
  case "$1" in
    --window) window=1 ;;
    --broadcast)
      [ $# -ge 2 ] || { usage >&2; exit 2; }
      broadcast="$2"
      shift ;;
    --help|-h) usage; exit 0 ;;
    *) echo "run-receiver: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
  shift
done
if [ -n "$broadcast" ]; then
  if [ ! -f "$broadcast/headend.txt" ]; then
    echo "run-receiver: $broadcast has no headend.txt (tools/headend-line.py FILE.ts proposes a line for a capture)" >&2
    exit 2
  fi
  broadcast="$(cd "$broadcast" && pwd)"
fi

tools/setup-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release --target receiver pc_profiles make-demo-si -j "$(nproc)"

export QUOLT_ROOT="${QUOLT_ROOT:-$PWD/build/demo-root}"
mkdir -p "$QUOLT_ROOT"
if [ -n "$broadcast" ]; then
  # The viewer's own broadcast, read where it lies.
  export QUOLT_HEADEND="$broadcast/headend.txt"
else
  # The demo broadcast the simulated tuners receive, made once (and again when its plan changed).
  unset QUOLT_HEADEND
  QUOLT_DEMO_SI="$PWD/build/release/tools/demobroadcast/make-demo-si" tools/make-demo-broadcast.sh "$QUOLT_ROOT/broadcast"
fi
# The PC product's hardware and software profiles, fresh from the build tree on every run.
profiles="$QUOLT_ROOT/root/rootfs_rarely_rw/hw_sw_profile"
mkdir -p "$profiles"
for name in hwprofile swprofile; do
  cp build/release/profile/pc/$name.bin "$profiles/$name.bin"
done
# The browser plug-ins (modules of plugins/), fresh from the build tree on every run.
plugins="$QUOLT_ROOT/root/rootfs_frequent_rw/browser/daved_dir/plugins"
mkdir -p "$plugins"
rm -f "$plugins"/*.so
if ls build/release/plugins/*.so >/dev/null 2>&1; then cp build/release/plugins/*.so "$plugins/"; fi
# The browser's HTML theme, fresh from the build tree too.
tools/install-htmlui.sh build/release "$QUOLT_ROOT/root/rootfs_frequent_rw/browser/daved_dir"
export PATH="$PWD/platform/tools/bin:$PATH"
# The box's flash partitions, network files and HDCP keys, made once.
quolt-box prepare --hdcp-keys
# The HD set on the HDMI cable from the start, as a box beside a TV.
export QUOLT_HDMI_SET="${QUOLT_HDMI_SET:-1080p}"
if [ "$window" = 1 ]; then export QUOLT_WINDOW=1; fi
exec build/release/receiver/receiver
