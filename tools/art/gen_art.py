#!/usr/bin/env python3
"""Writes the game's pictures: every view of the atlas (data/pictures/views/NAME.svg), the objects
shown from progress flags (art/objects/), items, puzzle parts, the screen's fixed parts, the title
scene and the ending (art/...), and data/pictures/art/layout.json with the rectangles of every
drawn thing that a control sits on, in each view's own units (centre x, y from the view's centre,
y up; w, h). Run from anywhere; then run tools/gen_atlas.py to put the views on the cells."""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import Canvas  # noqa: E402
import views_room  # noqa: E402
import views_garden  # noqa: E402,F401
import pieces  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PICS = os.path.join(ROOT, "data", "pictures")


def atlas_names():
    src = open(os.path.join(ROOT, "src/navigation/atlas.h")).read()
    return [n for n, _, _ in re.findall(r'\{"([A-Z0-9_]+)", (\d+), (\d+)\}', src)]


def write(pid, svg):
    path = os.path.join(PICS, pid + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(svg)


def spare(c):
    c.rect(0, 0, 700, 600, "wood_dark", stroke=None)
    c.rect(30, 30, 640, 540, "plaster_shade", sw=3)
    c.rect(30, 430, 640, 140, "tatami_dark", sw=3)


def main():
    names = atlas_names()
    views = views_room.VIEWS
    layout = {"views": {}, "objects": {}, "pictures": {}}
    drawn = 0
    for name in names:
        if name not in views:
            continue
        c = Canvas()
        views[name](c)
        write("views/" + name, c.svg())
        layout["views"][name] = c.layout()
        drawn += 1
    write("art/objects/none", Canvas(8, 8).svg())
    c = Canvas()
    spare(c)
    write("views/spare", c.svg())
    missing = [n for n in names if n not in views]
    for name, (w, h, fn) in sorted(views_room.OVERLAYS.items()):
        c = Canvas(max(1, round(w)), max(1, round(h)))
        c.w, c.h = w, h
        fn(c)
        write("art/objects/" + name, c.svg())
        layout["objects"][name] = "art/objects/" + name
    for pid, w, h, fn in pieces.PIECES:
        c = Canvas(w, h)
        fn(c)
        write(pid, c.svg())
        layout["pictures"][pid] = [w, h]
    with open(os.path.join(PICS, "art", "layout.json"), "w") as f:
        json.dump(layout, f, indent=1, sort_keys=True)
        f.write("\n")
    print("drew %d views; %d left to the plain placeholder: %s" % (drawn, len(missing), " ".join(missing)))
    print("%d objects, %d pieces" % (len(views_room.OVERLAYS), len(pieces.PIECES)))


if __name__ == "__main__":
    main()
