#!/usr/bin/env bash
# Runs the whole check of tools/run-tests.sh and prints, per phase, its wall time and the CPU time
# (user + system) of everything it ran, then the totals and the estimate for a 2-core machine
# (all the CPU time divided by 2). The check's own output goes to build/ci-budget.log.
set -uo pipefail
cd "$(dirname "$0")/.."
mkdir -p build
phases=build/ci-budget.phases
log=build/ci-budget.log
: >"$phases"
start=$(date +%s.%N)
QUOLT_PHASE_LOG="$PWD/$phases" tools/run-tests.sh >"$log" 2>&1
status=$?
end=$(date +%s.%N)
# The test runs overlap the next builds, so the whole check's wall time is measured as a whole and
# is less than the sum of the phases'.
awk -v start="$start" -v end="$end" '{ printf "| %-18s | %8.1f | %8.1f |\n", $1, $2, $3; cpu += $3 }
  BEGIN { print "| phase              |   wall s |    CPU s |"; print "|---|---:|---:|" }
  END { wall = end - start
        printf "| %-18s | %8.1f | %8.1f |\n", "whole check", wall, cpu
        printf "\nwhole check: %.1f min of wall time on %d cores; estimate for 2 cores: %.1f min (CPU / 2)\n",
               wall / 60, cores, cpu / 2 / 60 }' cores="$(nproc)" "$phases"
grep '^compiler cache for' "$log"
if [ "$status" -ne 0 ]; then
  echo "the check FAILED (status $status); the end of $log:"
  tail -40 "$log"
fi
exit "$status"
