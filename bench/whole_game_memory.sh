#!/bin/sh
# Peak resident memory over a whole game in a window: tests/e2e/whole_game.replay played in the
# window the game opens (every frame drawn and presented, under the same X server), for this build
# and, with OLD=ANOTHER_TATAMI, an older one, in turn, RUNS times each (default 3); GNU time's
# maximum resident set of each run, the median of each, and their ratio.
#   [OLD=TATAMI] xvfb-run -a -s "-screen 0 720x1280x24" bench/whole_game_memory.sh build/tatami [RUNS]
set -eu
bin=${1:?usage: [OLD=TATAMI] whole_game_memory.sh TATAMI [RUNS]}
runs=${2:-3}
old=${OLD:-}
here=$(cd "$(dirname "$0")/.." && pwd)
replay=$here/tests/e2e/whole_game.replay
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

peak() {  # BINARY: kB
    SDL_AUDIODRIVER=dummy /usr/bin/time -f "%M" -o "$dir/time" "$1" replay --window "$replay" > /dev/null 2>&1
    cat "$dir/time"
}

: > "$dir/new"
: > "$dir/old"
for i in $(seq "$runs"); do
    peak "$bin" >> "$dir/new"
    if [ -n "$old" ]; then peak "$old" >> "$dir/old"; fi
done
med() { sort -n "$1" | awk '{ a[NR] = $1 } END { if (NR) print a[int((NR + 1) / 2)] }'; }
new_kb=$(med "$dir/new")
echo "whole game in a window, peak resident memory, median of $runs runs"
echo "$new_kb" | awk '{ printf "tatami:      %6.1f MB\n", $1 / 1024 }'
if [ -n "$old" ]; then
    old_kb=$(med "$dir/old")
    echo "$old_kb $old" | awk '{ printf "tatami, old: %6.1f MB (%s)\n", $1 / 1024, $2 }'
    echo "$old_kb $new_kb" | awk '{ printf "old / new:   %.2fx\n", $1 / $2 }'
fi
