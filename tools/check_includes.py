#!/usr/bin/env python3
"""Checks the include boundaries of src/ (docs/engine.md, "Layers"):

- src/platform/ outside its backends (sdl/, store/sqlite/, web/) includes no SDL, SQLite, cairo,
  librsvg or Emscripten header and nothing of a game folder or of the host;
- the backends too include nothing of a game folder or of the host, and no file under
  src/platform/ names a game's operation in its code (a string "OBJECT.OPERATION": the game hands
  its names to the platform, such as its key table);
- a game folder (every folder of src/ but platform/ and host/) includes no backend and none of
  those libraries' headers; the host includes none of those headers and no backend either (the
  backends themselves are handed to it).

    tools/check_includes.py [SRC]        every crossing as FILE:LINE: what; status 1 if any
    tools/check_includes.py --self-test  plants crossings in a copy of src/ and checks each is found
"""
import pathlib
import re
import shutil
import sys
import tempfile

BACKENDS = ("platform/sdl/", "platform/store/sqlite/", "platform/web/")
LIBRARY = re.compile(r"^(SDL2?/|SDL[._]|sqlite3|cairo|librsvg|rsvg|emscripten)")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".cpp", ".cc")
# "MoveManager.PushButtonLeft": an object's operation (or field) by name, in code, not comments.
OPERATION = re.compile(r'"[A-Z][A-Za-z0-9_]*\.[A-Za-z_][A-Za-z0-9_]*"')


def code_of(line):
    """The line without its comment (a whole-line comment, or one after two spaces)."""
    if line.lstrip().startswith("//"):
        return ""
    return line.split("  //", 1)[0]


def crossings(src):
    src = pathlib.Path(src)
    games = sorted(p.name for p in src.iterdir() if p.is_dir() and p.name not in ("platform", "host"))
    game_include = re.compile(r"^(%s)/" % "|".join(map(re.escape, games))) if games else None
    found = []
    for f in sorted(src.rglob("*")):
        if f.suffix not in SOURCES or not f.is_file():
            continue
        rel = f.relative_to(src).as_posix()
        backend = rel.startswith(BACKENDS)
        in_platform = rel.startswith("platform/")
        for n, line in enumerate(f.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            if in_platform and (name := OPERATION.search(code_of(line))):
                found.append(f"src/{rel}:{n}: names {name.group(0)}, the game's (the platform sits under it)")
            m = INCLUDE.match(line)
            if not m:
                continue
            inc = m.group(1)
            what = None
            if backend:
                pass  # a backend may use its libraries and the other backends
            elif LIBRARY.match(inc):
                what = "a library only a backend may use"
            elif inc.startswith(BACKENDS):
                what = "a backend"
            if not what and in_platform and (inc.startswith("host/") or inc == "game.h" or
                                             (game_include and game_include.match(inc))):
                what = "the game (the platform sits under it)"
            if what:
                found.append(f"src/{rel}:{n}: includes <{inc}>, {what}")
    return found


# Planted crossings: (file under src, line to add, what the check must name).
PLANTED = [
    ("platform/scene/engine.cpp", "#include <sqlite3.h>", "platform/scene/engine.cpp"),
    ("platform/replay/replay.cpp", "#include <SDL.h>", "platform/replay/replay.cpp"),
    ("platform/store/store.cpp", '#include "navigation/move_manager.h"', "platform/store/store.cpp"),
    ("navigation/move_manager.cpp", '#include "platform/sdl/window.h"', "navigation/move_manager.cpp"),
    ("host/game_host.cpp", "#include <SDL_mixer.h>", "host/game_host.cpp"),
    ("host/save_notices.h", '#include "platform/store/sqlite/sqlite_store.h"', "host/save_notices.h"),
    ("platform/sdl/window.cpp", '#include "inventory/item_manager.h"', "platform/sdl/window.cpp"),
    ("platform/web/web_store.cpp", '#include "host/game_host.h"', "platform/web/web_store.cpp"),
    ("platform/sdl/window.cpp", 'const char* kLeft = "MoveManager.PushButtonLeft";', "platform/sdl/window.cpp"),
    ("platform/scene/engine.cpp", 'static const char* k = "ItemManager.haveItem1";', "platform/scene/engine.cpp"),
]


def self_test(src):
    failures = 0
    with tempfile.TemporaryDirectory(prefix="tatami-includes-") as tmp:
        copy = pathlib.Path(tmp) / "src"
        shutil.copytree(src, copy)
        if crossings(copy):
            print("self-test: the unchanged copy already has crossings")
            return 1
        for rel, line, name in PLANTED:
            f = copy / rel
            original = f.read_text(encoding="utf-8")
            f.write_text(line + "\n" + original, encoding="utf-8")
            found = crossings(copy)
            ok = len(found) == 1 and f"src/{name}:1:" in found[0]
            print(("found" if ok else "MISSED") + f": {line} in src/{rel}" + (f" -> {found[0]}" if found else ""))
            failures += not ok
            f.write_text(original, encoding="utf-8")
    return 1 if failures else 0


def main():
    args = sys.argv[1:]
    here = pathlib.Path(__file__).resolve().parent.parent / "src"
    if args and args[0] == "--self-test":
        return self_test(args[1] if len(args) > 1 else here)
    found = crossings(args[0] if args else here)
    for f in found:
        print(f)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
