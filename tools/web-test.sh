#!/usr/bin/env bash
# The browser build's tests: builds it (tools/web-build.sh, into build-web/site), then plays every
# replay script on the WebAssembly build under node and checks that it counts exactly what the
# native build counts (build/tatami, built here when it is missing); then the page and the game in
# Debian's Chromium as a phone (tests/web: the server, touch, the whole game, offline, a failing
# network, a few kills); then the
# page's smoke on every engine: Chromium (with and without WebGL), WebKitGTK and Firefox ESR (with
# and without WebGL), in a window on a virtual X server.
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

echo "== the page and the game in Chromium (tests/web)"
# puppeteer-core and the picture diff, exactly as the lockfile has them, from the npm registry
(cd tests/web && npm ci --no-audit --no-fund >/dev/null)
# one browser test file at a time: each plays in real time, and the machine is shared
test_flags=()
node --test-concurrency=1 -e 0 2>/dev/null && test_flags+=(--test-concurrency=1)
# A browser that stops answering fails its test within ten minutes, and each stage has a bound of
# its own (about three times what it takes here), so a run never waits without end.
node --test-timeout=600000 -e 0 2>/dev/null && test_flags+=(--test-timeout=600000)
TATAMI_KILL_TRIALS=${TATAMI_KILL_TRIALS:-4} timeout -k 30 2700 node --test "${test_flags[@]}" \
    tests/web/serve.test.mjs tests/web/cleared.test.mjs tests/web/page.test.mjs tests/web/game.test.mjs tests/web/access.test.mjs tests/web/offline.test.mjs tests/web/settings.test.mjs tests/web/fast_taps.test.mjs tests/web/loading.test.mjs tests/web/entering.test.mjs tests/web/pictures.test.mjs \
    tests/web/kill.test.mjs \
    tests/web/savefile.test.mjs

echo "== the page on Chromium, WebKit and Firefox (tests/web/engines.test.mjs)"
# WebKitGTK and Firefox draw into a window: always a virtual X server of this run's own (a DISPLAY
# inherited from elsewhere may lead nowhere, and WebKit's driver then waits for its browser without
# end); TATAMI_USE_DISPLAY=1 uses the one there is, to watch.
xvfb=(xvfb-run -a -s '-screen 0 1280x1024x24')
[ -z "${TATAMI_USE_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ] || xvfb=()
timeout -k 30 900 "${xvfb[@]}" node --test "${test_flags[@]}" tests/web/engines.test.mjs
