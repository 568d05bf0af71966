#!/usr/bin/env bash
# The long run of the mutated inputs (scene files, settings, replay scripts): CASES of each
# (2,000 by default) in the sanitizer build. CI runs 60 of each.
#   tools/fuzz-run.sh [CASES]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTATAMI_SANITIZE=ON -DTATAMI_BENCH=OFF >/dev/null
cmake --build build-asan --target tatami_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 TATAMI_FUZZ_CASES="${1:-2000}" \
  exec build-asan/tests/tatami_tests --gtest_filter='FuzzInputs.*'
