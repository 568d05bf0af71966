#!/usr/bin/env bash
# The long run of the damaged-save cases: CASES random cases (2,000 by default) of each kind of
# damage (flipped bytes, 16 bytes of garbage, truncation, a zeroed page, a missing or foreign -wal,
# a different schema, an empty file), and the failing-disk cases. CI runs a small seeded sample.
#   tools/damage-run.sh [CASES]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tatami tatami_tests
TATAMI_DAMAGE_CASES="${1:-2000}" exec build/tests/tatami_tests --gtest_filter='Damage.*:FailingDisk.*'
