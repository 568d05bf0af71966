#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour sanitizers on)
# in build-fuzz/ and runs each for a bounded time on a copy of its committed corpus under
# fuzz/corpus/, so the committed one is never changed. Any crash, hang (one input over 5 s), memory
# blow-up or sanitizer report fails the script; the input that did it is kept in build-fuzz/crashes/.
#
#   tools/fuzz-ci.sh            20 s a target (CI)
#   FUZZ_SECONDS=300 tools/fuzz-ci.sh
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTATAMI_FUZZ=ON \
  -DTATAMI_WINDOW=OFF -DBUILD_TESTING=OFF -DTATAMI_BENCH=OFF >/dev/null
cmake --build build-fuzz --target scene_loader_fuzz settings_fuzz replay_fuzz
mkdir -p build-fuzz/crashes
status=0
for t in scene_loader settings replay; do
  work="build-fuzz/corpus/$t"
  rm -rf "$work"
  mkdir -p "$work"
  cp fuzz/corpus/"$t"/* "$work"/
  echo "== fuzz $t (${seconds} s)"
  if ! UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
    build-fuzz/fuzz/"${t}"_fuzz -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/crashes/"$t"- "$work" >build-fuzz/"$t".log 2>&1; then
    echo "fuzz $t FAILED:"
    tail -n 60 build-fuzz/"$t".log
    status=1
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|^Done ' build-fuzz/"$t".log || true
done
exit "$status"
