#!/bin/bash
# Start to first frame and peak memory of tatami side by side with a peer engine, in one run, under
# the same X server: the two start in turn (tatami, peer, tatami, peer, ...), each run from nothing
# (tatami on a fresh save, as a first start), and each figure is the median of the runs; the ratios
# are taken pair by pair, so a machine that drifts between runs does not tilt them.
#
#   PEER=/path/to/the/peer xvfb-run -a -s "-screen 0 720x1280x24" bench/peer_compare.sh build/tatami [RUNS]
#
# The peer is a 2D engine that runs a project folder given with `--path DIR` (and takes
# `--audio-driver Dummy`); this script writes its minimal project into a temporary folder: one
# 700 x 600 rectangle in a 450 x 800 window (tatami's own first size) that quits after its second
# frame. The project file's name comes from the peer command's name (its letters before any digit).
# Both play without a sound device (tatami: SDL's dummy audio driver; the peer: its Dummy driver).
#
# Figures: tatami's start to "first frame" (printed when its first frame is presented) and its
# whole process; the peer's whole process (its start, two frames and its exit: an upper bound of its
# start to first frame); peak resident memory of each (GNU time's maximum resident set).
set -euo pipefail
bin=${1:?usage: PEER=COMMAND peer_compare.sh TATAMI [RUNS]}
runs=${2:-10}
peer=${PEER:?set PEER to the peer engine command}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

name=$(basename "$peer")
kind=${name%%[0-9]*}
mkdir -p "$dir/project"
cat > "$dir/project/project.$kind" <<'PROJECT'
config_version=4

[application]
config/name="rectangle"
run/main_scene="res://main.tscn"

[display]
window/size/width=450
window/size/height=800
PROJECT
cat > "$dir/project/main.tscn" <<'SCENE'
[gd_scene load_steps=2 format=2]

[ext_resource path="res://main.gd" type="Script" id=1]

[node name="Main" type="ColorRect"]
margin_right = 700.0
margin_bottom = 600.0
color = Color( 0.55, 0.35, 0.2, 1 )
script = ExtResource( 1 )
SCENE
cat > "$dir/project/main.gd" <<'SCRIPT'
extends ColorRect

var frames = 0

func _process(_delta):
	frames += 1
	if frames >= 2:
		get_tree().quit()
SCRIPT

now_ms() { date +%s%3N; }

# tatami: milliseconds to the "first frame" line, whole-process milliseconds and peak kB.
run_tatami() {
    if [ "${FIRST_START:-0}" = 1 ]; then rm -f "$dir"/save.*; fi
    local t0 t1 line
    t0=$(now_ms)
    SDL_AUDIODRIVER=dummy /usr/bin/time -f "%e %M" -o "$dir/time" "$bin" --first-frame --save "$dir/save.db" \
        2>/dev/null | { read -r line; now_ms > "$dir/first"; cat > /dev/null; }
    t1=$(now_ms)
    echo "$(( $(cat "$dir/first") - t0 )) $(( t1 - t0 )) $(awk '{print $2}' "$dir/time")"
}

# The peer: whole-process milliseconds and peak kB.
run_peer() {
    local t0 t1
    t0=$(now_ms)
    /usr/bin/time -f "%e %M" -o "$dir/time" "$peer" --audio-driver Dummy --path "$dir/project" \
        > /dev/null 2>&1 || true
    t1=$(now_ms)
    echo "$(( t1 - t0 )) $(awk '{print $2}' "$dir/time")"
}

run_tatami > /dev/null  # warm the file cache for both
run_peer > /dev/null
: > "$dir/rows"
for i in $(seq "$runs"); do
    echo "$(run_tatami) $(run_peer)" >> "$dir/rows"
done

# Columns: tatami first frame, tatami whole, tatami kB, peer whole, peer kB.
awk -v runs="$runs" '
function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{ n++; ff[n] = $1; tw[n] = $2; tk[n] = $3; pw[n] = $4; pk[n] = $5
  rs[n] = $4 / $1; rw[n] = $4 / $2; rm[n] = $5 / $3 }
END {
    printf "medians of %d pairs of runs\n", n
    printf "tatami start to first frame: %d ms\n", median(ff, n)
    printf "tatami whole process:        %d ms\n", median(tw, n)
    printf "peer whole process:          %d ms\n", median(pw, n)
    printf "tatami peak memory:          %.1f MB\n", median(tk, n) / 1024
    printf "peer peak memory:            %.1f MB\n", median(pk, n) / 1024
    printf "peer whole / tatami first frame: %.1fx faster\n", median(rs, n)
    printf "peer whole / tatami whole:       %.1fx faster\n", median(rw, n)
    printf "peer memory / tatami memory:     %.1fx leaner\n", median(rm, n)
}' "$dir/rows"

# The same whole processes through hyperfine, where it is installed (tools/install-deps.sh bench).
if command -v hyperfine > /dev/null; then
    hyperfine -N --warmup 1 --runs "$runs" --style basic \
        -n tatami "env SDL_AUDIODRIVER=dummy $bin --first-frame --save $dir/save.db" \
        -n peer "$peer --audio-driver Dummy --path $dir/project" 2>&1 | grep -v '^ *$'
fi
