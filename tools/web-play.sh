#!/usr/bin/env bash
# Builds the browser version and serves it: tools/web-play.sh [--lan] [--port N] [--no-build]
#
# Builds the site with tools/web-build.sh (build-web/site), then serves it with tools/web-serve.mjs
# on http://127.0.0.1:8080/ and prints the address; open it in a browser. --lan listens on every
# address of this machine so a phone on the same network can open it; TATAMI_CERT and TATAMI_KEY
# (a certificate and its key) make it https, which a phone needs for offline play and the home
# screen on any address but localhost. README.md, "Playing on a phone", says more.
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1
port=8080
build=1
while [ $# -gt 0 ]; do
    case "$1" in
        --lan) host=0.0.0.0 ;;
        --port) [ $# -ge 2 ] || { echo "web-play.sh: --port needs a number" >&2; exit 2; }
                port=$2; shift ;;
        --no-build) build=0 ;;
        *) echo "usage: tools/web-play.sh [--lan] [--port N] [--no-build]" >&2; exit 2 ;;
    esac
    shift
done
site=build-web/site
[ "$build" = 1 ] && tools/web-build.sh "$site"
tls=()
if [ -n "${TATAMI_CERT:-}" ] || [ -n "${TATAMI_KEY:-}" ]; then
    tls=(--cert "${TATAMI_CERT:?TATAMI_KEY needs TATAMI_CERT}" --key "${TATAMI_KEY:?TATAMI_CERT needs TATAMI_KEY}")
fi
exec node tools/web-serve.mjs "$site" --host "$host" --port "$port" "${tls[@]}"
