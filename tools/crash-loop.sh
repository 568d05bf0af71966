#!/usr/bin/env bash
# The long run of the save's crash loop: the game plays a scripted game on a real save and is
# killed with SIGKILL at random moments (after some flushes, during a new game's delete-all, during
# a WAL checkpoint, during a backup), then started again on the same save, TRIALS times (2,000 by
# default). CI runs 100 of them with the other tests.
#   tools/crash-loop.sh [TRIALS]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tatami tatami_tests
TATAMI_CRASH_TRIALS="${1:-2000}" exec build/tests/tatami_tests --gtest_filter='CrashLoop.*'
