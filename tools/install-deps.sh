#!/usr/bin/env bash
# Installs the Debian packages tatami needs to build, play and test.
# As root it runs apt-get; otherwise it prints the line to run and stops.
# `install-deps.sh web` adds what the browser build needs (tools/web-build.sh): the WebAssembly
# compiler, the tools that fetch and build Debian's source packages, the Debian source entries
# that `apt-get source` reads, and the browsers the page's tests drive (tests/web): Chromium,
# WebKitGTK's WebDriver and Firefox ESR.
# `install-deps.sh bench` adds what the side-by-side benchmarks use (docs/performance.md): hyperfine
# and GNU time, and the peer engine's Debian package when PEER_PACKAGE names it.
# `install-deps.sh docs` adds what the docs' pictures are laid out with (docs/pipeline.md): ImageMagick
# (montage, convert, identify) and rsvg-convert.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev librsvg2-dev libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  python3
  clang libclang-rt-14-dev clang-format
  python3-fonttools fonts-dejavu-core fonts-noto-cjk  # tools/gen_text.py only: text drawn as outlines
)
web=0
if [ "${1:-}" = web ]; then
  web=1
  packages+=(emscripten dpkg-dev librsvg2-bin gzip chromium)
  # the two other engines phones use: WebKit (every iPhone browser) through its WebDriver, and Gecko
  packages+=(webkit2gtk-driver firefox-esr)
  # npm for the page's tests; a node that brings its own npm needs no other
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
if [ "${1:-}" = docs ]; then
  packages+=(imagemagick librsvg2-bin)
fi
if [ "${1:-}" = bench ]; then
  packages+=(hyperfine time)
  [ -n "${PEER_PACKAGE:-}" ] && packages+=("$PEER_PACKAGE")
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# apt-get source needs source entries; Debian's images ship binary entries only, so they are made
# from those (tools/apt-src-entries.sh).
src_list=/etc/apt/sources.list.d/tatami-src.sources
need_src=0
if [ $web -eq 1 ] && ! grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_src=1
fi
[ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  [ ${#missing[@]} -ne 0 ] && echo "tatami needs these Debian packages: ${missing[*]}" >&2
  [ $need_src -eq 1 ] && echo "tatami's browser build needs Debian source entries (deb-src) for apt-get source" >&2
  echo "run as root: $0 $*" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ $need_src -eq 1 ]; then
  # The source entries of the machine's own binary ones: the same mirror, suites and keys.
  entries=$("$(dirname "$0")/apt-src-entries.sh")
  if [ -z "$entries" ]; then
    echo "install-deps: apt's sources name no entry of this release to take the source entries from" >&2
    exit 1
  fi
  printf '%s\n' "$entries" >"$src_list"
fi
apt-get update -qq
[ ${#missing[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${missing[@]}"
