#!/usr/bin/env bash
# Keeps the test times of the latest test runs in tests/test-costs/. The build gives each test its
# time there as its ctest COST (cmake/QuoltTestSuites.cmake), so that a parallel run starts the
# longest tests first, in a fresh clone too.
#
#     tools/update-test-costs.sh [--keep] [configuration...]     (release asan tsan unless given)
#
# Reads each test's time from build/<configuration>/Testing/Temporary/LastTest.log, which ctest
# writes at each run: the times of one run, not ctest's own running averages, which mix in the
# COST the tests were started with. A test the run repeated (ctest --repeat) gets the least of its
# times, the one nearest its own cost. With --keep, the tests the run did not name keep their
# lines (a run of some of the tests, e.g. -L slow, then updates those alone).
set -euo pipefail
cd "$(dirname "$0")/.."
keep=0
if [ "${1:-}" = "--keep" ]; then
  keep=1
  shift
fi
configurations=("$@")
[ ${#configurations[@]} -gt 0 ] || configurations=(release asan tsan)
mkdir -p tests/test-costs
for configuration in "${configurations[@]}"; do
  log=build/$configuration/Testing/Temporary/LastTest.log
  costs=tests/test-costs/$configuration.txt
  if [ ! -f "$log" ]; then
    echo "no test run in build/$configuration (run its tests first)" >&2
    exit 1
  fi
  measured=$(mktemp)
  awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 }
       /^Test time = / && name != "" { if (!(name in least) || $4 < least[name]) least[name] = $4; name = "" }
       END { for (n in least) printf "%s 1 %.1f\n", n, least[n] }' "$log" >"$measured"
  if [ "$keep" -eq 1 ] && [ -f "$costs" ]; then
    awk 'NR == FNR { measured[$1] = 1; print; next } !($1 in measured)' "$measured" "$costs" | LC_ALL=C sort >"$costs.new"
  else
    LC_ALL=C sort "$measured" >"$costs.new"
  fi
  mv "$costs.new" "$costs"
  echo "$costs: $(wc -l <"$costs") tests, $(wc -l <"$measured") of them from this run"
  rm -f "$measured"
done
