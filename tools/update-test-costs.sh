#!/usr/bin/env bash
# Keeps the test times of the latest test runs in tests/test-costs/. The build gives each test its
# time there as its ctest COST (cmake/QuoltTestSuites.cmake), so that a parallel run starts the
# longest tests first, in a fresh clone too.
#
#     tools/update-test-costs.sh [configuration...]     (release asan tsan unless given)
#
# Reads each test's time from build/<configuration>/Testing/Temporary/LastTest.log, which ctest
# writes at each run: the times of one run, not ctest's own running averages, which mix in the
# COST the tests were started with.
set -euo pipefail
cd "$(dirname "$0")/.."
configurations=("$@")
[ ${#configurations[@]} -gt 0 ] || configurations=(release asan tsan)
mkdir -p tests/test-costs
for configuration in "${configurations[@]}"; do
  log=build/$configuration/Testing/Temporary/LastTest.log
  if [ ! -f "$log" ]; then
    echo "no test run in build/$configuration (run its tests first)" >&2
    exit 1
  fi
  awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 }
       /^Test time = / && name != "" { printf "%s 1 %.1f\n", name, $4; name = "" }' "$log" |
    LC_ALL=C sort >"tests/test-costs/$configuration.txt"
  echo "tests/test-costs/$configuration.txt: $(wc -l <"tests/test-costs/$configuration.txt") tests"
done
