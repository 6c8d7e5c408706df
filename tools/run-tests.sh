#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal build first, then
# the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-deps.sh

jobs=$(nproc)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$jobs"
(cd build/release && ctest -j "$jobs" --output-on-failure --timeout 600)

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOLT_SANITIZE=ON -DQUOLT_BUILD_BENCH=OFF
cmake --build build/asan -j "$jobs"
(cd build/asan && ctest -j "$jobs" -L unit --output-on-failure --timeout 900)
