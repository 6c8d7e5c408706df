#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal build first, then
# the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then under
# ThreadSanitizer, and last each fuzz target for a short timed run from its seed corpus
# (QUOLT_FUZZ_SECONDS each, 60 unless set; 0 skips the fuzz runs).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-deps.sh

jobs=$(nproc)
fuzz_seconds=${QUOLT_FUZZ_SECONDS:-60}

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$jobs"
(cd build/release && ctest -j "$jobs" --output-on-failure --timeout 600)

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOLT_SANITIZE=ON -DQUOLT_BUILD_BENCH=OFF
cmake --build build/asan -j "$jobs"
(cd build/asan && ctest -j "$jobs" -L unit --output-on-failure --timeout 900)

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOLT_SANITIZE_THREAD=ON -DQUOLT_BUILD_BENCH=OFF
cmake --build build/tsan -j "$jobs"
(cd build/tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest -j "$jobs" -L unit --output-on-failure --timeout 900)

if [ "$fuzz_seconds" -gt 0 ]; then
  tools/run-fuzzers.sh "$fuzz_seconds"
fi
