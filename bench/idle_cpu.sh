#!/bin/sh
# The idle cost of the window: the game's CPU time (user + system, from /proc/PID/stat) over a
# span in which nothing happens, at the title (after its opening: the loading screen and the
# fade-in, 7.5 s) and in the game scene (its front wall, after 4 s in which the first start's
# backup and the sound synthesis finish), and how many frames it presented.
#   xvfb-run -a -s "-screen 0 720x1280x24" bench/idle_cpu.sh build/tatami [SECONDS]
# Prints one line per scene: "title: 0.4% of one core over 10 s (... presented ...)".
set -eu
bin=${1:?usage: idle_cpu.sh TATAMI [SECONDS]}
span=${2:-10}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
hz=$(getconf CLK_TCK)

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() {  # NAME SETTLE ARGS...
    name=$1 settle=$2
    shift 2
    "$bin" --save "$dir/$name.db" --report-frames "$@" 2>"$dir/$name.err" &
    pid=$!
    sleep "$settle"
    a=$(ticks "$pid")
    t0=$(date +%s.%N)
    sleep "$span"
    b=$(ticks "$pid")
    t1=$(date +%s.%N)
    kill -TERM "$pid"
    wait "$pid" || true
    frames=$(grep -o 'frames: .*' "$dir/$name.err" || echo "frames: not reported")
    awk -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v hz="$hz" -v n="$name" -v f="$frames" 'BEGIN {
        printf "%s: %.2f%% of one core over %.1f s (%s)\n", n, 100 * (b - a) / hz / (t1 - t0), t1 - t0, f }'
}

measure title 8.5
measure game 4 --scene GameScene
