#!/usr/bin/env python3
"""Writes the browser version's folder (web/CONTRACT.md lists its files) from a finished WebAssembly
build: the page (web/), the module (tatami.js, tatami.wasm), the game's data but its pictures as one
file (data.json), every picture with its text turned into outlines (pictures/<id>.svg, through
rsvg-convert, so no font is needed to draw it; kept in a cache by content between runs) and the list
of every file (files.json). Called by tools/web-build.sh."""
import argparse
import concurrent.futures
import threading
import hashlib
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
WEB = ROOT / "web"

STAND_IN_PAGE = """<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover, user-scalable=no">
<title>tatami</title>
<style>
  html, body { margin: 0; height: 100%; background: #000; overflow: hidden; }
  #canvas { position: fixed; inset: 0; width: 100%; height: 100%; display: block;
            touch-action: none; user-select: none; -webkit-user-select: none; }
</style>
</head>
<body>
<canvas id="canvas" oncontextmenu="event.preventDefault()"></canvas>
<script src="tatami.js"></script>
<script>
  createTatami({ canvas: document.getElementById('canvas') }).then(function (game) {
    window.tatami = game;
    for (const type of ['touchend', 'pointerup', 'click', 'keydown'])
      window.addEventListener(type, function () { game.tatamiResumeAudio(); }, true);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') { game.tatamiFlush(); game.tatamiPause(); }
      else game.tatamiResume();
    });
    window.addEventListener('pagehide', function () { game.tatamiFlush(); });
  });
</script>
</body>
</html>
"""


def outline(src: Path, cache: Path) -> bytes:
    """The picture with its text as outlines, from the cache when its source has not changed."""
    raw = src.read_bytes()
    key = hashlib.sha256(raw).hexdigest()
    hit = cache / (key + ".svg")
    if hit.exists():
        return hit.read_bytes()
    if b"<text" in raw:
        out = subprocess.run(["rsvg-convert", "-f", "svg", str(src)], check=True, capture_output=True).stdout
    else:
        out = raw  # nothing to turn into outlines: the file as it is, smaller than cairo's copy
    # Two pictures with the same bytes share a cache entry and may be outlined at once by two
    # workers: each writes its own temporary file, and the last rename wins with the same bytes.
    tmp = hit.with_name(f"{key}.{threading.get_ident()}.tmp")
    tmp.write_bytes(out)
    tmp.replace(hit)
    return out


def shown_pictures(scene: Path) -> list:
    """The pictures of a scene's objects that are shown when it starts (not under a hidden parent),
    in the order the scene names them."""
    names = []

    def walk(objects):
        for o in objects:
            if not isinstance(o, dict) or o.get("shown", True) is False:
                continue
            p = (o.get("image") or {}).get("picture")
            if isinstance(p, str) and p not in names:
                names.append(p)
            walk(o.get("children", []))

    walk(json.loads(scene.read_text(encoding="utf-8")).get("objects", []))
    return names


# The first screen's files, asked for while the page is still being read, so they come in
# parallel with the module instead of after it: the pictures of the game's first frame first (the
# page draws that frame from them, web/first.js), then the module, its data and the title's other
# pictures, their words in the language the game last showed here (page.js keeps it; else the
# game's own default, the scene's text/en/). The game's own fetches then find them in the
# browser's preload cache.
PRELOAD = """<script>
(function () {
  var lang = 'en';
  try { if (localStorage.getItem('tatami-lang') === 'ja') lang = 'ja'; } catch (e) {}
  var pictures = %s.map(function (p) {
    return 'pictures/' + p.replace(/^text\\/en\\//, 'text/' + lang + '/') + '.svg';
  });
  var files = pictures.slice(0, %d).concat(['tatami.wasm', 'data.json'], pictures.slice(%d));
  for (var i = 0; i < files.length; i++) {
    var l = document.createElement('link');
    l.rel = 'preload';
    l.as = 'fetch';
    l.crossOrigin = 'anonymous';
    l.href = files[i];
    document.head.appendChild(l);
  }
})();
</script>
"""


def first_screen(scene: Path) -> list:
    """The pictures of the scene's first frame where an image covers the whole canvas when it
    starts (the title's loading screen): that image and the shown images under it in the scene's
    tree, each with its box in canvas units from the top left, in drawing order. Empty when no image
    covers the canvas."""
    found = []

    def covers(o, x, y):
        im = o.get("image") or {}
        size = im.get("size") or [0, 0]
        alpha = (im.get("color") or [1, 1, 1, 1])[3]
        return (isinstance(im.get("picture"), str) and x == 0 and y == 0 and size[0] >= 720 and
                size[1] >= 1280 and alpha >= 1 and not o.get("clip"))

    def boxes(o, x, y, out):
        im = o.get("image") or {}
        if isinstance(im.get("picture"), str):
            w, h = im.get("size") or [0, 0]
            out.append({"picture": im["picture"], "left": 360 + x - w / 2, "top": 640 - y - h / 2,
                        "width": w, "height": h})
        for c in o.get("children", []):
            if isinstance(c, dict) and c.get("shown", True) is not False:
                px, py = (c.get("pos") or [0, 0])[:2]
                boxes(c, x + px, y + py, out)

    def walk(objects, x, y):
        for o in objects:
            if not isinstance(o, dict) or o.get("shown", True) is False:
                continue
            px, py = (o.get("pos") or [0, 0])[:2]
            if covers(o, x + px, y + py):
                found.clear()
                boxes(o, x + px, y + py, found)
            else:
                walk(o.get("children", []), x + px, y + py)

    walk(json.loads(scene.read_text(encoding="utf-8")).get("objects", []), 0, 0)
    return found


# The first screen's pictures and their boxes, and web/first.js, which draws them, right after
# the canvas: it runs while the page is still being read.
FIRST = """<script>window.tatamiFirst = %s;
%s</script>"""


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--build", required=True, help="the WebAssembly build folder (tatami.js, tatami.wasm)")
    ap.add_argument("--cache", required=True, help="where the outlined pictures are kept between runs")
    ap.add_argument("--jobs", type=int, default=8)
    a = ap.parse_args()
    out, build, cache = Path(a.out), Path(a.build), Path(a.cache)
    cache.mkdir(parents=True, exist_ok=True)
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    # The page's own files.
    if WEB.is_dir():
        for f in sorted(WEB.rglob("*")):
            if f.is_file() and f.suffix != ".md":
                dst = out / f.relative_to(WEB)
                dst.parent.mkdir(parents=True, exist_ok=True)
                shutil.copy2(f, dst)
    if not (out / "index.html").exists():
        (out / "index.html").write_text(STAND_IN_PAGE)

    for name in ("tatami.js", "tatami.wasm"):
        shutil.copy2(build / name, out / name)

    title = DATA / "scenes" / "TitleScene.json"
    if title.exists():
        screen = [b for b in first_screen(title) if (DATA / "pictures" / (b["picture"] + ".svg")).exists()]
        shown = [n for n in shown_pictures(title) if (DATA / "pictures" / (n + ".svg")).exists()]
        # the first screen's own pictures first: on a slow line they come before the rest
        first = [b["picture"] for b in screen] + [n for n in shown if n not in [b["picture"] for b in screen]]
        page = (out / "index.html").read_text(encoding="utf-8")
        if "</head>" in page:
            page = page.replace("</head>", PRELOAD % (json.dumps(first), len(screen), len(screen)) + "</head>", 1)
            marker = '<div id="first" aria-hidden="true" hidden></div>'
            if marker in page and (WEB / "first.js").exists():
                script = (WEB / "first.js").read_text(encoding="utf-8")
                page = page.replace(marker, marker + FIRST % (json.dumps(screen), script), 1)
            (out / "index.html").write_text(page, encoding="utf-8")

    # The data but its pictures, and the pictures' names.
    files, pictures = {}, []
    for f in sorted(DATA.rglob("*")):
        if not f.is_file():
            continue
        rel = f.relative_to(DATA).as_posix()
        if rel.startswith("pictures/"):
            if f.suffix == ".svg":
                pictures.append(rel[len("pictures/"):-len(".svg")])
        elif f.suffix == ".json":
            files[rel] = f.read_text(encoding="utf-8")
    (out / "data.json").write_text(json.dumps({"files": files, "pictures": pictures}, ensure_ascii=False,
                                              separators=(",", ":")), encoding="utf-8")

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
        done = pool.map(lambda n: (n, outline(DATA / "pictures" / (n + ".svg"), cache)), pictures)
        for name, svg in done:
            dst = out / "pictures" / (name + ".svg")
            dst.parent.mkdir(parents=True, exist_ok=True)
            dst.write_bytes(svg)

    # Every file, for the service worker; the version changes with any byte of any of them.
    listing, h = [], hashlib.sha256()
    for f in sorted(p for p in out.rglob("*") if p.is_file()):
        rel = f.relative_to(out).as_posix()
        body = f.read_bytes()
        h.update(rel.encode() + b"\0" + hashlib.sha256(body).digest())
        listing.append({"path": rel, "bytes": len(body)})
    (out / "files.json").write_text(json.dumps({"version": h.hexdigest()[:16], "files": listing}, indent=1) + "\n")
    print(f"web-site: {out}: {len(listing)} files, {len(pictures)} pictures")
    return 0


if __name__ == "__main__":
    sys.exit(main())
