#!/usr/bin/env bash
# Builds tatami and runs every test: unit tests, replay scripts and whole-game replays.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
cd build
ctest --output-on-failure -j"$(nproc)"
