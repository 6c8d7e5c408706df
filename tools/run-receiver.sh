#!/usr/bin/env bash
# Installs what is missing, builds the receiver, prepares its root folder with the demo
# broadcast (once) and starts it. The test-tool console reads standard input: try "help".
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release --target receiver pc_profiles make-demo-si -j "$(nproc)"

export QUOLT_ROOT="${QUOLT_ROOT:-$PWD/build/demo-root}"
mkdir -p "$QUOLT_ROOT"
# The demo broadcast the simulated tuners receive, made once (and again when its plan changed).
QUOLT_DEMO_SI="$PWD/build/release/tools/demobroadcast/make-demo-si" tools/make-demo-broadcast.sh "$QUOLT_ROOT/broadcast"
# The PC product's hardware and software profiles, fresh from the build tree on every run.
profiles="$QUOLT_ROOT/root/rootfs_rarely_rw/hw_sw_profile"
mkdir -p "$profiles"
for name in hwprofile swprofile; do
  cp build/release/profile/pc/$name.bin "$profiles/$name.bin"
done
export PATH="$PWD/platform/tools/bin:$PATH"
# The box's flash partitions and network files, made once.
quolt-box prepare
exec build/release/receiver/receiver "$@"
