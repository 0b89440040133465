#!/usr/bin/env bash
# Configures and builds everything (program, tests, benchmarks) into build/. With
# --sanitizers, also the program and its tests once more into build-sanitizers/, under
# AddressSanitizer and UndefinedBehaviorSanitizer, for `scripts/test.sh --sanitizers`.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)"
if [ "${1:-}" = --sanitizers ]; then
  cmake -S . -B build-sanitizers -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFLOOR_SANITIZE=ON \
    -DFLOOR_BUILD_BENCH=OFF >/dev/null
  cmake --build build-sanitizers --parallel "$(nproc)"
fi
