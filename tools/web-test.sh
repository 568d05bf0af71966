#!/usr/bin/env bash
# The browser build's tests: builds it (tools/web-build.sh, into build-web/site), then plays every
# replay script on the WebAssembly build under node and checks that it counts exactly what the
# native build counts (build/tatami, built here when it is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/web-build.sh
mapfile -t replays < <(find tests -name '*.replay' | LC_ALL=C sort)

if [ ! -x build/tatami ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --target tatami
fi
native=$(build/tatami replay --data data "${replays[@]}" 2>/dev/null | tail -n 1 || true)

echo "== every replay on WebAssembly under node"
# Node's own fetch would make the loader fetch the .wasm by URL; it reads it from disk without it.
node_flags=()
node --no-experimental-fetch -e 0 2>/dev/null && node_flags+=(--no-experimental-fetch)
status=0
web=$(node "${node_flags[@]}" build-web/game/tatami_replay.js replay --data data "${replays[@]}" \
    2>/dev/null | tail -n 1) || status=$?
echo "native: $native"
echo "web:    $web"
if [ "$status" -ne 0 ] || [ "$web" != "$native" ]; then
    echo "web-test: the WebAssembly replays differ from the native ones (status $status)" >&2
    exit 1
fi
echo "replays: $web"
