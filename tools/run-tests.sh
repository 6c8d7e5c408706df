#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal build first, then
# the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then under
# ThreadSanitizer, and last each fuzz target for a short timed run from its seed corpus
# (QUOLT_FUZZ_SECONDS each, 10 unless set; 0 skips the fuzz runs).
# The tests of a configuration run while the next configuration builds, the compiler at the lowest
# priority so that the tests' own timing is not starved. On a machine of 8 cores or more the test
# runs also go side by side: a test run keeps only part of such a machine busy (many tests wait on
# their peers and clocks, and the normal run ends with a few long end-to-end tests of the running
# receiver), so each configuration's tests start once it is built, the sanitizer runs a little
# below the normal one so that the receiver's real-time tests are served first. On a smaller
# machine, which the tests alone keep busy, one test run goes at a time. Each test run writes to
# build/test-<configuration>.log, printed once it has ended; a failed run fails the check.
# With QUOLT_PHASE_LOG set to a file, each phase appends a line "name wall_s cpu_s" to it
# (tools/ci-budget.sh reads them; overlapping phases' wall times overlap too).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
side_by_side=$(( jobs >= 8 ))
fuzz_seconds=${QUOLT_FUZZ_SECONDS:-10}

# phase NAME COMMAND...: runs the command; with QUOLT_PHASE_LOG, records its wall time and the CPU
# time (user + system) of everything it waited for.
phase() {
  local name=$1
  shift
  if [ -z "${QUOLT_PHASE_LOG:-}" ]; then
    "$@"
    return
  fi
  local start end times
  start=$(date +%s.%N)
  # The command writes to the script's own output (3 and 4); only `times` goes through the pipe.
  { times=$( ( "$@" >&3 2>&4 || exit $?; times ) | tail -n 1); } 3>&1 4>&2 || return 1
  end=$(date +%s.%N)
  # The last line of `times` is the children's user and system time, e.g. "12m3.450s 0m4.560s".
  awk -v name="$name" -v start="$start" -v end="$end" -v t="$times" 'BEGIN {
    n = split(t, f, " "); cpu = 0
    for (i = 1; i <= n; i++) { split(f[i], ms, "m"); sub("s", "", ms[2]); cpu += ms[1] * 60 + ms[2] }
    printf "%s %.1f %.1f\n", name, end - start, cpu }' >>"$QUOLT_PHASE_LOG"
}

phase setup tools/setup-deps.sh

# Compiles are cached across clones (cmake/QuoltCompilerCache.cmake); the cache's figures for each
# build are printed after it.
build() {
  local dir=$1
  shift
  ccache -z >/dev/null 2>&1 || true
  # At the lowest priority: a build that runs beside a test run takes only what the tests leave.
  nice -n 19 cmake --build "$dir" -j "$jobs" "$@"
  if command -v ccache >/dev/null 2>&1; then
    ccache --print-stats 2>/dev/null | awk -v dir="$dir" '{ v[$1] = $2 } END {
      hits = v["direct_cache_hit"] + v["preprocessed_cache_hit"]; all = hits + v["cache_miss"]
      printf "compiler cache for %s: %d hits of %d compiles (%.1f %%)\n", dir, hits, all, all ? 100 * hits / all : 0 }' 
  fi
}

# Test runs in the background: start_tests NAME COMMAND... runs a phase into its log, beside the
# runs already going; wait_tests waits for every run started, prints each one's log and fails the
# check when any failed.
tests_pids=()
tests_logs=()
start_tests() {
  local log=build/$1.log
  mkdir -p build
  phase "$@" >"$log" 2>&1 &
  tests_pids+=($!)
  tests_logs+=("$log")
}
wait_tests() {
  local i status failed=0
  for i in "${!tests_pids[@]}"; do
    status=0
    wait "${tests_pids[$i]}" || status=$?
    cat "${tests_logs[$i]}"
    if [ "$status" -ne 0 ]; then
      echo "the tests of ${tests_logs[$i]} FAILED (status $status)"
      failed=$status
    fi
  done
  tests_pids=()
  tests_logs=()
  return "$failed"
}
# A failing build or test run stops the check; the test runs still going are stopped with it,
# their processes first.
kill_tree() {
  local child
  for child in $(pgrep -P "$1"); do kill_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
trap 'for pid in "${tests_pids[@]}"; do kill_tree "$pid"; done' EXIT

# Most tests spend their time waiting on their peers, the receiver and its clocks rather than
# computing (a test run of 8 at a time keeps about 2 of 8 cores busy), so twice as many tests as
# cores run at a time in each run.
test_jobs=$((jobs * 2))
# ctest starts the longest first, by the times kept in tests/test-costs/ (cmake/QuoltTestSuites.cmake).
ctest_release() { cd build/release && ctest -j "$test_jobs" --output-on-failure --timeout 600; }
ctest_asan() { cd build/asan && nice -n 5 ctest -j "$test_jobs" -L unit --output-on-failure --timeout 900; }
# Suites labelled "one-thread" start no thread (cmake/QuoltTestSuites.cmake): ThreadSanitizer has
# nothing to check in them, and they run in the release and ASan runs.
ctest_tsan() {
  cd build/tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/../../tools/tsan.supp" \
    nice -n 5 ctest -j "$test_jobs" -L unit -LE one-thread --output-on-failure --timeout 900
}

phase configure-release cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
phase build-release build build/release
start_tests test-release ctest_release

phase configure-asan cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOLT_SANITIZE=ON \
  -DQUOLT_BUILD_BENCH=OFF
phase build-asan build build/asan
if [ "$side_by_side" -eq 0 ]; then
  wait_tests
  start_tests test-asan ctest_asan
fi
phase configure-tsan cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOLT_SANITIZE_THREAD=ON \
  -DQUOLT_BUILD_BENCH=OFF
phase build-tsan build build/tsan
if [ "$side_by_side" -eq 0 ]; then
  wait_tests
else
  # Side by side, both sanitizer runs start after both builds: a build beside a sanitizer test run
  # gets little of the machine at its priority.
  start_tests test-asan ctest_asan
fi
start_tests test-tsan ctest_tsan

if [ "$fuzz_seconds" -gt 0 ]; then
  phase fuzz-build nice -n 19 tools/run-fuzzers.sh --build-only
  [ "$side_by_side" -eq 1 ] || wait_tests
  phase fuzz-runs nice -n 5 tools/run-fuzzers.sh "$fuzz_seconds"
fi
wait_tests
