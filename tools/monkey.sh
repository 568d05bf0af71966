#!/usr/bin/env bash
# The long random play: a monkey taps the game's controls (and any point now and then) TAPS times
# (1,000,000 by default) with frames of random lengths, in a build with the address and
# undefined-behaviour sanitizers, checking the record after every frame. CI runs 4,000 taps.
#   tools/monkey.sh [TAPS]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTATAMI_SANITIZE=ON -DTATAMI_BENCH=OFF >/dev/null
cmake --build build-asan --target tatami_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 TATAMI_MONKEY_TAPS="${1:-1000000}" \
  exec build-asan/tests/tatami_tests --gtest_filter='RandomPlay.*'
