#!/usr/bin/env bash
# The long run of the double launch: two copies of the game started together on one save, on a
# missing save, an existing save and a backup without its save, TRIALS times each (150 by
# default). Every trial must end with exactly one copy playing, a good save and nothing lost. CI
# runs 20 of each with the other tests.
#   tools/race-run.sh [TRIALS]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tatami tatami_tests
TATAMI_RACE_TRIALS="${1:-150}" exec build/tests/tatami_tests --gtest_filter='TwoCopies.*'
