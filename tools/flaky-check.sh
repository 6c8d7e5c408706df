#!/usr/bin/env bash
# The load check: the tests of one configuration run ROUNDS times while stress-ng keeps every core
# busy, and the tests that failed in any round are listed. A test that fails only under load is a
# fault of the test or of the code, never a reason for a retry.
#
#   tools/flaky-check.sh release|asan|tsan [ROUNDS] [ctest options...]
#
# release runs every test (the end-to-end tests of the receiver among them), asan and tsan the unit
# tests, twice as many as cores at a time, as tools/run-tests.sh does; ROUNDS is 5 unless given;
# further options go to ctest (e.g. -R Console to repeat a few). The configuration is built first
# when its folder lacks it.
set -uo pipefail
cd "$(dirname "$0")/.."
config=${1:?release, asan or tsan}
rounds=${2:-5}
shift $(( $# >= 2 ? 2 : 1 ))
jobs=$(nproc)

case "$config" in
  release) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo); labels=() ;;
  asan) options=(-DCMAKE_BUILD_TYPE=Debug -DQUOLT_SANITIZE=ON -DQUOLT_BUILD_BENCH=OFF); labels=(-L unit) ;;
  tsan) options=(-DCMAKE_BUILD_TYPE=Debug -DQUOLT_SANITIZE_THREAD=ON -DQUOLT_BUILD_BENCH=OFF); labels=(-L unit -LE one-thread) ;;
  *) echo "unknown configuration $config (release, asan or tsan)" >&2; exit 2 ;;
esac
tools/setup-deps.sh
dir=build/$config
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "${options[@]}" >/dev/null || exit 1
fi
cmake --build "$dir" -j "$jobs" >/dev/null || { echo "the $config build failed" >&2; exit 1; }

# Every core busy with CPU work and a share of them with memory traffic, for as long as the rounds
# run.
stress-ng --cpu "$jobs" --vm "$(( (jobs + 3) / 4 ))" --vm-bytes 256M --timeout 0 --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null; wait "$stress" 2>/dev/null' EXIT

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan.supp"
failed=()
for round in $(seq 1 "$rounds"); do
  start=$(date +%s)
  (cd "$dir" && ctest -j "$((jobs * 2))" "${labels[@]}" --timeout 900 --output-on-failure "$@" >"ctest-load-$round.log" 2>&1)
  # The tests GoogleTest names as failed, and the ctest tests (suites) that failed, those that
  # name none among them (a time-out, a crash): ctest's closing list, whose lines begin with a tab.
  list=$( (grep -o '^\[  FAILED  \] [^ ]* (' "$dir/ctest-load-$round.log" | sed 's/^\[  FAILED  \] \(.*\) ($/\1/'
           sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\(Failed\|Timeout\|SEGFAULT\|Subprocess aborted\|Exception\|Child aborted\|Not Run\).*/\1 (\2)/p' \
             "$dir/ctest-load-$round.log") | sort -u)
  summary=$(grep -E 'tests passed' "$dir/ctest-load-$round.log" | tail -1)
  echo "round $round of $rounds ($config, $(( $(date +%s) - start )) s): ${summary:-no summary; see $dir/ctest-load-$round.log}"
  while IFS= read -r name; do
    [ -n "$name" ] || continue
    echo "  failed: $name"
    failed+=("$name")
  done <<<"$list"
  [ -n "$summary" ] || failed+=("(round $round did not finish)")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "tests that failed under load in $config:"
  printf '%s\n' "${failed[@]}" | sort | uniq -c | sed 's/^/  /'
  exit 1
fi
echo "every test passed in each of the $rounds loaded rounds ($config)"
