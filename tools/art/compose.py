#!/usr/bin/env python3
"""Composes a view as the game would show it, from the scene data alone: the cell's picture and
every object placed under the cell (children of the cell in any fragment), each picture centred on
its position, in file order. Tap rectangles can be outlined. For looking at the data without a
window: tools/art/compose.py OUT.png VIEW [--hidden] [--rects]"""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def fragments():
    scene = json.load(open(os.path.join(ROOT, "data/scenes/GameScene.json")))
    docs = [scene]
    for inc in scene.get("include", []):
        docs.append(json.load(open(os.path.join(ROOT, "data/scenes", inc))))
    return docs


def walk(objs, parent, out):
    for o in objs:
        out.append((o, parent))
        walk(o.get("children", []), o["name"], out)


def main():
    out_png, view = sys.argv[1], sys.argv[2]
    hidden = "--hidden" in sys.argv
    rects = "--rects" in sys.argv
    allobjs = []
    for d in fragments():
        for o in d.get("objects", []):
            walk([o], o.get("parent"), allobjs)
    byname = {o["name"]: (o, p) for o, p in allobjs}
    cell = byname[view][0]

    def under(name):
        n = name
        while n is not None and n in byname:
            if n == view:
                return True
            n = byname[n][1]
        return False

    def origin(name, shown=True):
        x = y = 0.0
        n = name
        while n != view:
            o, p = byname[n]
            pos = o.get("pos", [0, 0])
            x += pos[0]
            y += pos[1]
            shown = shown and o.get("shown", True)
            n = p
        return x, y, shown

    parts = []
    def image(pic, cx, cy, w, h):
        href = pic + ".svg"  # librsvg loads only files under the composed picture's folder
        parts.append('<image href="%s" x="%g" y="%g" width="%g" height="%g" preserveAspectRatio="none"/>'
                     % (href, 350 + cx - w / 2, 300 - cy - h / 2, w, h))
    img = cell.get("image")
    if img:
        image(img["picture"], 0, 0, *img["size"])
    for o, p in allobjs:
        if o["name"] == view or not under(o["name"]):
            continue
        x, y, shown = origin(o["name"])
        if not shown and not hidden:
            continue
        if "image" in o:
            image(o["image"]["picture"], x, y, *o["image"]["size"])
        if rects and "control" in o:
            r = o["control"].get("rect", [0, 0])
            if len(r) == 2:
                r = [0, 0] + r
            parts.append('<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="#ff00ff" '
                         'stroke-width="2"/>' % (350 + x + r[0] - r[2] / 2, 300 - (y + r[1]) - r[3] / 2,
                                                 r[2], r[3]))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="700" height="600" viewBox="0 0 700 600">'
           + "".join(parts) + "</svg>")
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False,
                                     dir=os.path.join(ROOT, "data/pictures")) as f:
        f.write(svg)
    try:
        subprocess.run(["rsvg-convert", "-o", out_png, f.name], check=True)
    finally:
        os.unlink(f.name)


if __name__ == "__main__":
    main()
