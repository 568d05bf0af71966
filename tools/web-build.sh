#!/usr/bin/env bash
# Builds the browser version of tatami: tools/web-build.sh [OUT]   (default build-web/site)
#
# Everything comes from Debian: the WebAssembly compiler (emscripten), and SDL2 built
# from Debian's source packages (apt-get source) into a prefix that is kept between runs
# (build-web/prefix; a library already built there is not built again). Then tatami itself is built
# for the browser (build-web/game) and for node (build-web/node, the replay runner of
# tools/web-test.sh), its pictures are prepared for the browser, and OUT is written: a folder any
# static web server can serve, whose index.html is the game (web/CONTRACT.md lists its files).
#
#   TATAMI_JOBS   parallel compile jobs (default 8)
#   --deps-only   stop once the prefix is built
#   --no-site     build the prefix and the node runner only
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${TATAMI_JOBS:-8}
deps_only=0
site=1
out=
for a in "$@"; do
    case "$a" in
        --deps-only) deps_only=1 ;;
        --no-site) site=0 ;;
        -*) echo "web-build.sh: unknown option $a" >&2; exit 2 ;;
        *) out=$a ;;
    esac
done
[ -n "$out" ] || out=build-web/site
case "$out" in /*) ;; *) out="$root/$out" ;; esac

tools/install-deps.sh web

web=$root/build-web
prefix=$web/prefix
src=$web/src
mkdir -p "$prefix" "$src"
# em++ finds its JavaScript parser among Debian's node modules.
export NODE_PATH=/usr/share/nodejs
# pkg-config must never hand the host's SDL, librsvg or glib headers to the WebAssembly compiler.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=
cmake_web=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix")

# fetch PACKAGE DIR: Debian's source package, unpacked once into $src/DIR.
fetch() {
    local pkg=$1 dir=$2
    [ -d "$src/$dir" ] && return 0
    rm -rf "$src/dl-$dir" && mkdir -p "$src/dl-$dir"
    (cd "$src/dl-$dir" && apt-get source --download-only "$pkg" >/dev/null 2>&1 &&
        dpkg-source --no-check -x ./*.dsc "$src/$dir" >/dev/null)
    rm -rf "$src/dl-$dir"
}

# built NAME FLAGS...: whether the prefix holds NAME built with exactly these flags (the stamp
# records them, so a change of flags builds it again).
built() {
    local name=$1
    shift
    [ -f "$prefix/.$name-built" ] && [ "$(cat "$prefix/.$name-built")" = "$*" ]
}

# SDL2, static, with the emscripten video and audio drivers; no threads, and none of the
# subsystems the game never opens (joysticks, haptics, sensors, power).
sdl_flags=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF)
if ! built sdl2 "${sdl_flags[@]}"; then
    echo "== SDL2 (Debian source, about 4 minutes)"
    fetch libsdl2 sdl2
    rm -rf "$web/sdl2-build"
    emcmake cmake -S "$src/sdl2" -B "$web/sdl2-build" "${cmake_web[@]}" "${sdl_flags[@]}" >/dev/null
    cmake --build "$web/sdl2-build" -j"$jobs" >/dev/null
    cmake --install "$web/sdl2-build" >/dev/null
    echo "${sdl_flags[*]}" >"$prefix/.sdl2-built"
fi

[ $deps_only -eq 1 ] && exit 0

# nlohmann_json is headers only: a copy in the prefix, so that no host include folder reaches the
# WebAssembly compiler.
if [ ! -f "$prefix/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
    mkdir -p "$prefix/include" "$prefix/share/cmake"
    cp -r /usr/include/nlohmann "$prefix/include/"
    cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
fi

# tatami for node (the replay runner) and for the browser, in one build folder, optimised for size
# (-Os: a tenth less WebAssembly to fetch than -O3; bench/wasm_size_map.py says what it is made of).
echo "== tatami (WebAssembly)"
emcmake cmake -S "$root" -B "$web/game" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DTATAMI_WEB_PREFIX="$prefix" \
    -Dnlohmann_json_DIR="$prefix/share/cmake/nlohmann_json" -DBUILD_TESTING=OFF -DTATAMI_BENCH=OFF >/dev/null
cmake --build "$web/game" -j"$jobs"
[ $site -eq 1 ] || exit 0

echo "== the site: $out"
tools/web-site.py --build "$web/game" --cache "$web/pictures" --jobs "$jobs" "$out"
# The page's own last step: its icons, their place in files.json, the service worker's build line.
if [ -f tools/web-stage.mjs ]; then
    node tools/web-stage.mjs "$out"
fi
