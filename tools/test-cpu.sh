#!/usr/bin/env bash
# What each test of a built configuration costs: every ctest test runs once, in its own ctest call
# under /usr/bin/time, JOBS at a time, and the table lists per test its CPU time (user + system of
# the test and every process it started, receivers included) and wall time, the dearest first,
# with the totals. The check is bound by CPU, so this is where to look for what to make cheaper.
#
#   tools/test-cpu.sh BUILD_DIR [JOBS] [ctest selection options...]
#
# e.g. tools/test-cpu.sh build/tsan 4 -L unit. JOBS is the number of cores unless given. The table
# goes to standard output and to BUILD_DIR/test-cpu.txt; a failed test is marked "FAILED".
set -uo pipefail
dir=${1:?the build folder}
jobs=${2:-$(nproc)}
shift $(( $# >= 2 ? 2 : 1 ))
[ -f "$dir/CTestTestfile.cmake" ] || { echo "$dir holds no tests" >&2; exit 2; }
dir=$(cd "$dir" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "  Test #537: EITHubTest" -> "537 EITHubTest"
(cd "$dir" && ctest -N "$@") | sed -nE 's/^ *Test +#([0-9]+): (.*)$/\1 \2/p' >"$work/tests"
[ -s "$work/tests" ] || { echo "no test selected" >&2; exit 2; }

export TSAN_OPTIONS=${TSAN_OPTIONS:-"halt_on_error=1 second_deadlock_stack=1 suppressions=$(cd "$(dirname "$0")/.." && pwd)/tools/tsan.supp"}
export dir work
run_one() {
  local number=$1 name=$2 status=ok
  /usr/bin/time -f "%U %S %e" -o "$work/$number.time" \
    ctest --test-dir "$dir" -I "$number,$number" >"$work/$number.log" 2>&1 || status=FAILED
  awk -v name="$name" -v status="$status" '{ printf "%.1f %.1f %s %s\n", $1 + $2, $3, name, status }' \
    "$work/$number.time"
}
export -f run_one
xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1"' <"$work/tests" >"$work/table"

sort -rn "$work/table" | awk '
  BEGIN { printf "%10s %9s  %s\n", "cpu_s", "wall_s", "test" }
  { cpu += $1; wall += $2; mark = $4 == "ok" ? "" : "  " $4
    printf "%10.1f %9.1f  %s%s\n", $1, $2, $3, mark }
  END { printf "%10.1f %9.1f  total of %d tests\n", cpu, wall, NR }' | tee "$dir/test-cpu.txt"
! grep -q " FAILED$" "$work/table"
