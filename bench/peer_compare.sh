#!/bin/bash
# Start to first present and peak memory at that moment: tatami side by side with an SDL floor and
# a peer engine, in one run, under the same X server. Every program gets the same LD_PRELOAD shim
# (bench/first_present.c), which notes the wall clock and the peak resident memory (VmHWM) at the
# program's first SDL_RenderPresent, SDL_GL_SwapWindow or glXSwapBuffers and ends the program there.
# The programs start in turn (floor, tatami, [old tatami], peer, floor, ...); each figure is the
# median of the runs and each ratio is taken pair by pair within a round, so a machine that drifts
# between rounds does not tilt them.
#
#   PEER=/usr/bin/godot3 xvfb-run -a -s "-screen 0 720x1280x24" bench/peer_compare.sh build/tatami [RUNS]
#
# TATAMI's build folder holds the shim and the floor (build/bench/first_present.so, build/bench/sdl_floor,
# or SHIM= and FLOOR=). OLD=ANOTHER_TATAMI adds an older binary to every round (its data is found
# the way that binary finds it), for old and new side by side. PEER may be left out (no peer column).
# FIRST_START=1 starts tatami on no save each run.
#
# The floor opens a 720 x 1280 window, clears it and presents once (software renderer, as tatami
# draws without a GPU). The peer is a 2D engine that runs a project folder given with `--path DIR`
# (and takes `--audio-driver Dummy`); this script writes its minimal project into a temporary
# folder: one 700 x 600 rectangle in a 450 x 800 window (tatami's own first size). The project
# file's name comes from the peer command's name (its letters before any digit). Nothing plays
# sound (tatami: SDL's dummy audio driver; the peer: its Dummy driver).
set -euo pipefail
bin=${1:?usage: [PEER=COMMAND] [OLD=TATAMI] peer_compare.sh TATAMI [RUNS]}
runs=${2:-10}
peer=${PEER:-}
old=${OLD:-}
build=$(dirname "$bin")
shim=$(realpath "${SHIM:-$build/bench/first_present.so}")
floor=${FLOOR:-$build/bench/sdl_floor}
[ -f "$shim" ] && [ -x "$floor" ] || { echo "peer_compare: build the shim and the floor first (cmake --build build)" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

if [ -n "$peer" ]; then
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
[gd_scene format=2]

[node name="Main" type="ColorRect"]
margin_right = 700.0
margin_bottom = 600.0
color = Color( 0.55, 0.35, 0.2, 1 )
SCENE
fi

# One program to its first present: "milliseconds peak-kB", or "- -" when it presented nothing.
first_present() {
    local t0 line
    : > "$dir/out"
    t0=$(date +%s%N)
    FIRST_PRESENT_OUT="$dir/out" FIRST_PRESENT_EXIT=1 LD_PRELOAD="$shim" "$@" > /dev/null 2>&1 || true
    line=$(head -n 1 "$dir/out")
    if [ -z "$line" ]; then echo "- -"; return; fi
    set -- $line
    echo "$(( ($1 - t0) / 1000000 )) $2"
}

run_tatami() {  # BINARY SAVE-NAME
    if [ "${FIRST_START:-0}" = 1 ]; then rm -f "$dir/$2".*; fi
    SDL_AUDIODRIVER=dummy first_present "$1" --save "$dir/$2.db"
}
run_floor() { first_present "$floor"; }
run_peer() { if [ -n "$peer" ]; then first_present "$peer" --audio-driver Dummy --path "$dir/project"; else echo "- -"; fi; }
run_old() { if [ -n "$old" ]; then run_tatami "$old" old; else echo "- -"; fi; }

# Warm the file cache for every program, then the rounds.
run_floor > /dev/null; run_tatami "$bin" new > /dev/null; run_old > /dev/null; run_peer > /dev/null
: > "$dir/rows"
for i in $(seq "$runs"); do
    echo "$(run_floor) $(run_tatami "$bin" new) $(run_old) $(run_peer)" >> "$dir/rows"
done

# Columns: floor ms kB, tatami ms kB, old ms kB, peer ms kB ("-" where absent).
awk -v old="$old" -v peer="$peer" '
function median(a, n,   i, j, t) {
    if (n == 0) return -1
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function add(arr, cnt, v) { if (v != "-") { cnt[0]++; arr[cnt[0]] = v } }
{ n++
  add(fm, nfm, $1); add(fk, nfk, $2); add(tm, ntm, $3); add(tk, ntk, $4)
  add(om, nom, $5); add(ok, nok, $6); add(pm, npm, $7); add(pk, npk, $8)
  if ($1 != "-" && $3 != "-") add(rtf, nrtf, $3 / $1)
  if ($1 != "-" && $5 != "-") add(rof, nrof, $5 / $1)
  if ($7 != "-" && $3 != "-") { add(rpt, nrpt, $7 / $3); add(rpk, nrpk, $8 / $4) }
  if ($7 != "-" && $5 != "-") { add(rpo, nrpo, $7 / $5); add(rpok, nrpok, $8 / $6) }
}
function row(label, m, nm, k, nk) {
    if (nm[0] > 0) printf "%-30s %6d ms  %6.1f MB\n", label, median(m, nm[0]), median(k, nk[0]) / 1024
}
END {
    printf "start to first present and peak memory then, medians of %d rounds\n", n
    row("floor (SDL, clear, present)", fm, nfm, fk, nfk)
    row("tatami", tm, ntm, tk, ntk)
    if (old != "") row("tatami, old (" old ")", om, nom, ok, nok)
    if (peer != "") row("peer (" peer ")", pm, npm, pk, npk)
    printf "tatami / floor:                %.2fx the floor'"'"'s time\n", median(rtf, nrtf[0])
    if (old != "") printf "old tatami / floor:            %.2fx the floor'"'"'s time\n", median(rof, nrof[0])
    if (peer != "" && nrpt[0] > 0) {
        printf "peer / tatami:                 %.1fx faster, %.1fx leaner\n", median(rpt, nrpt[0]), median(rpk, nrpk[0])
        if (old != "") printf "peer / old tatami:             %.1fx faster, %.1fx leaner\n", median(rpo, nrpo[0]), median(rpok, nrpok[0])
    }
}' "$dir/rows"
