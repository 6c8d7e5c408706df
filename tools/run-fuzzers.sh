#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (in build/fuzz) and runs each for the
# given number of seconds (default 60), as many at a time as the machine has cores, each from a
# copy of its committed seed corpus; the first crash, leak or sanitizer report fails the run and
# its input is kept in build/fuzz/findings/. "--build-only" builds them and runs none.
#
#     run-fuzzers.sh [SECONDS|--build-only] [TARGET...]   (TARGET: a name such as dsmcc_module)
# tests/fuzz/README.md says how to run them longer.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# Every target that tests/fuzz/CMakeLists.txt declares (its QUOLT_FUZZ_TARGETS pairs name:function).
targets=($(sed -n '/^set(QUOLT_FUZZ_TARGETS/,/)/p' tests/fuzz/CMakeLists.txt | grep -o '[a-z0-9_]*:' | tr -d :))
# Names after the seconds run only those targets.
if [ $# -gt 1 ]; then targets=("${@:2}"); fi

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOLT_FUZZ=ON \
  -DQUOLT_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
[ "$seconds" = --build-only ] && exit 0

work=build/fuzz/runs
findings=build/fuzz/findings
rm -rf "$work"
mkdir -p "$work" "$findings"

run_one() {
  local name=$1 corpus=tests/fuzz/corpus-$1
  local options=()
  [ "$name" = si_sections ] && corpus=tests/fuzz/corpus
  # The service-list file is read whole: inputs up to 256 KiB from the start, not grown slowly.
  [ "$name" = service_list_file ] && options=(-max_len=262144 -len_control=0)
  # The recordings index is blocks of 32 KiB: inputs of a few blocks from the start.
  [ "$name" = recordings_index ] && options=(-max_len=131072 -len_control=0)
  mkdir -p "$work/$name/corpus"
  cp "$corpus"/* "$work/$name/corpus/"
  if build/fuzz/tests/fuzz/"fuzz_$name" "${options[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/$name-" "$work/$name/corpus" >"$work/$name.log" 2>&1; then
    echo "fuzz_$name: $(grep -o 'Done [0-9]* runs' "$work/$name.log" | tail -1) in ${seconds} s"
  else
    echo "fuzz_$name FAILED; the end of its log ($work/$name.log):"
    tail -40 "$work/$name.log"
    return 1
  fi
}

failed=0
running=0
for name in "${targets[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
