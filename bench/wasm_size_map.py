#!/usr/bin/env python3
"""What the browser build's WebAssembly is made of: links the game once more with its functions'
names kept (--profiling-funcs, into a temporary folder), reads each function's size in bytes from
binaryen's wasm-opt --func-metrics, and adds them up by where they come from (the game's own code,
the JSON library, the C++ library's streams and locales, SDL, the C library, ...), largest first,
then the largest functions. The build folder is build-web/game (tools/web-build.sh).

    bench/wasm_size_map.py [BUILD_FOLDER] [--top N]
"""
import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile
from collections import defaultdict
from pathlib import Path

GROUPS = [
    ("the game (tatami::)", re.compile(r"^tatami::|^\(anonymous namespace\)|^main$|^tatami_")),
    ("JSON (nlohmann::)", re.compile(r"nlohmann")),
    ("C++ streams and locales", re.compile(r"basic_(i|o|io)stream|basic_streambuf|basic_[io]?stringstream|basic_filebuf|locale|ctype|num_put|num_get|money_|time_put|time_get|codecvt|numpunct|collate|messages<|__stdinbuf|__stdoutbuf|ios_base")),
    ("C++ filesystem", re.compile(r"__fs::filesystem|filesystem::")),
    ("C++ strings, containers, other std::", re.compile(r"^std::|^void std::|^bool std::|^char std::|^int std::|^unsigned")),
    ("C++ runtime (exceptions, new, demangler)", re.compile(r"__cxa|__cxxabiv1|_Unwind|__gxx|operator new|operator delete|demangle|itanium_demangle")),
    ("SDL", re.compile(r"^SDL_|^GLES2_|^SW_|^Emscripten_|^EMSCRIPTEN|^SDL|^Blit|^Map1|^SDL_Blit|^BlitNto|^Blit_")),
    ("C library", re.compile(r"^(printf|fprintf|vfprintf|snprintf|vsnprintf|sscanf|strto|memcpy|memset|memmove|malloc|free|dlmalloc|realloc|calloc|fmt_|pop_arg|__|f[a-z]+$|str[a-z]+$|mem[a-z]+$)")),
]


def metrics(wasm: Path) -> dict:
    out = subprocess.run(["wasm-opt", str(wasm), "--func-metrics", "-o", os.devnull],
                         capture_output=True, text=True, check=True).stdout
    sizes, name = {}, None
    for line in out.splitlines():
        if line.startswith("func: "):
            name = line[6:].replace("\\20", " ").replace("\\28", "(").replace("\\29", ")").replace("\\2c", ",")
        elif name and "[binary-bytes]" in line:
            sizes[name] = sizes.get(name, 0) + int(line.split(":")[1])
            name = None
    return sizes


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build-web/game")
    ap.add_argument("--top", type=int, default=15)
    a = ap.parse_args()
    build = Path(a.build).resolve()
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    cmd = subprocess.run(["ninja", "-t", "commands", "tatami.js"], cwd=build, capture_output=True, text=True,
                         check=True, env=env).stdout.strip().splitlines()[-1]
    with tempfile.TemporaryDirectory() as tmp:
        linked = cmd.replace("-o tatami.js", f"-o {shlex.quote(tmp)}/tatami.js --profiling-funcs")
        subprocess.run(["bash", "-c", linked], cwd=build, check=True, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wasm = Path(tmp) / "tatami.wasm"
        total = wasm.stat().st_size
        sizes = metrics(wasm)
    groups = defaultdict(int)
    for name, n in sizes.items():
        for label, rx in GROUPS:
            if rx.search(name):
                groups[label] += n
                break
        else:
            groups["other"] += n
    code = sum(sizes.values())
    print(f"{build / 'tatami.wasm'}: {total} bytes with names ({code} of them function code, "
          f"{len(sizes)} functions); shipped without the names")
    for label, n in sorted(groups.items(), key=lambda kv: -kv[1]):
        print(f"{n:9d}  {100 * n / code:5.1f}%  {label}")
    print(f"the {a.top} largest functions:")
    for name, n in sorted(sizes.items(), key=lambda kv: -kv[1])[:a.top]:
        print(f"{n:9d}  {name[:110]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
