#!/usr/bin/env bash
# Regenerates every generated file of the game's data from its one source, in one fixed order.
#   tools/regen.sh           rewrites the generated files in place
#   tools/regen.sh --check   regenerates into a temporary copy of the tree and fails, showing the
#                            difference, if anything there differs from the files in this tree
#   tools/regen.sh --self-test   the generators' own cases (the Japanese line breaker's)
# Python 3, standard library only, but for tools/gen_text.py (python3-fonttools and two Debian fonts). docs/pipeline.md says which step reads and writes what.
set -euo pipefail
cd "$(dirname "$0")/.."
export PYTHONDONTWRITEBYTECODE=1
# Debian's own Python where there is one: python3-fonttools (tools/install-deps.sh) is installed for
# it, not for a python3 that another installation puts first on PATH.
py=python3
[ -x /usr/bin/python3 ] && py=/usr/bin/python3

# Each step reads only sources and what the steps above it wrote, never its own output or that of a
# step below it. A new generator goes in here, after the steps whose output it reads.
steps=(
  "tools/art/gen_art.py"          # data/pictures/views/, art/ and tools/art/layout.json, from the art code
  "tools/gen_atlas.py"            # GameScene/atlas.json, from src/navigation/atlas.h and the views drawn
  "tools/gen_puzzles.py"          # GameScene/puzzles.json and board.json, on the layout
  "tools/gen_navigation.py"       # GameScene/navigation, locks, sequences, move_manager.json; sequences/
  "tools/art/dress.py inventory"  # the places in GameScene/inventory_views.json, from the layout
  "tools/gen_looks.py"            # GameScene/room_looks.json: the rooms as the player left them
  "tools/art/plain_plates.py"     # the title's plates in art/title/ without their words
  "tools/art/player_art.py"       # data/pictures/art/player/: the hint and settings controls, panels
  "tools/art/house_ad.py"         # data/pictures/ads/banner, interstitial, close: the house advertisement
  "tools/gen_text.py"             # data/pictures/text/: every string as glyph outlines (python3-fonttools)
)

if [ "${1:-}" = "--self-test" ]; then
  exec "$py" tools/gen_text.py --self-test
fi
if [ "${1:-}" = "--check" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  cp -r tools src data "$tmp/"
  "$tmp/tools/regen.sh" >/dev/null
  # every folder a step may write to: the data, the layout beside the art, any generated source
  if ! diff -r data "$tmp/data" >"$tmp/diff" || ! diff -r tools "$tmp/tools" >>"$tmp/diff" ||
     ! diff -r src "$tmp/src" >>"$tmp/diff"; then
    head -n 60 "$tmp/diff"
    echo "regen: the generated data differs from what tools/regen.sh writes (above); run tools/regen.sh and commit" >&2
    exit 1
  fi
  echo "regen: the generated data is up to date"
  exit 0
fi
[ $# -eq 0 ] || { echo "usage: tools/regen.sh [--check | --self-test]" >&2; exit 2; }

for step in "${steps[@]}"; do
  # shellcheck disable=SC2086  # a step is a program and its arguments
  "$py" $step
done
