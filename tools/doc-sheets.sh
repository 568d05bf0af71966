#!/usr/bin/env bash
# Builds tatami and writes the docs' pictures from the game's own screenshots: docs/views.png (every
# view), docs/states.png (every view the player changes, at the start and in each state) and
# docs/text_sizes.png (the settings, hint and item close-up at each text size, both languages). Needs
# no display of its own (xvfb-run, from install-deps); look at both pictures afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh docs
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tatami
python3 tools/art/views_sheet.py build
python3 tools/art/states_sheet.py build
python3 tools/art/text_sizes_sheet.py build
