#!/usr/bin/env python3
"""Writes the game's pictures: every view of the atlas (data/pictures/views/NAME.svg), the objects
shown from progress flags (art/objects/), items, puzzle parts, the screen's fixed parts, the title
scene and the ending (art/...), and tools/art/layout.json with the rectangles of every drawn thing
that a control sits on, in each view's own units (centre x, y from the view's centre, y up; w, h).
The first step of tools/regen.sh; reads only the art code and the C++ sources."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import gen_common as G  # noqa: E402
from svgkit import Canvas  # noqa: E402
import views_room  # noqa: E402
import views_garden  # noqa: E402,F401
import pieces  # noqa: E402
import looks  # noqa: E402

PROGRAM = "tools/art/gen_art.py"


def source_of(fn):
    """Where a picture is drawn: the art module (and function, when it has a name) to edit."""
    fn = getattr(fn, "func", fn)  # functools.partial
    module = "tools/art/%s.py" % fn.__module__
    name = getattr(fn, "__qualname__", "").split(".<locals>")[0]  # a closure: the function making it
    return "%s() in %s" % (name, module) if name.isidentifier() else module


def write(pid, svg, fn):
    G.write_text("%s/%s.svg" % (G.PICTURES, pid), G.svg_with_note(svg, PROGRAM, source_of(fn)))


def spare(c):
    c.rect(0, 0, 700, 600, "wood_dark", stroke=None)
    c.rect(30, 30, 640, 540, "plaster_shade", sw=3)
    c.rect(30, 430, 640, 140, "tatami_dark", sw=3)


def none(c):
    """The blank picture of flag objects the rooms give no look of their own."""


def draw_views(names, layout):
    views = views_room.VIEWS
    for name in names:
        if name in views:
            c = Canvas()
            views[name](c)
            write("views/" + name, c.svg(), views[name])
            layout["views"][name] = c.layout()
    c = Canvas()
    spare(c)
    write("views/spare", c.svg(), spare)
    return [n for n in names if n not in views]


def draw_objects(layout):
    write("art/objects/none", Canvas(8, 8).svg(), none)
    for name, (w, h, fn) in sorted(views_room.OVERLAYS.items()):
        c = Canvas(max(1, round(w)), max(1, round(h)))
        c.w, c.h = w, h
        fn(c)
        write("art/objects/" + name, c.svg(), fn)
        layout["objects"][name] = "art/objects/" + name


def draw_looks(layout):
    """Each look drawn in its view's coordinates, cut to its rectangle (looks.py)."""
    for name, lk in sorted(looks.LOOKS.items()):
        x, y, w, h = lk.rect
        c = Canvas()
        lk.draw(c)
        svg = c.svg().replace('width="700" height="600" viewBox="0 0 700 600"',
                              'width="%d" height="%d" viewBox="%d %d %d %d"' % (w, h, x, y, w, h), 1)
        write("art/looks/" + name, svg, lk.draw)
        entry = {"view": lk.view, "rect": [round(x + w / 2 - 350), round(300 - y - h / 2), w, h],
                 "picture": "art/looks/" + name, "flag": lk.flag or ""}
        if lk.also:
            entry["also"] = lk.also
        if lk.unless:
            entry["unless"] = lk.unless
        if lk.on:
            entry["on"] = lk.on
        if lk.value != 1:
            entry["value"] = lk.value
        layout["looks"][name] = entry


def draw_pieces(layout):
    for pid, w, h, fn in pieces.PIECES:
        c = Canvas(w, h)
        fn(c)
        write(pid, c.svg(), fn)
        layout["pictures"][pid] = [w, h]


def main():
    names = [n for n, _, _ in G.atlas_cells()]
    layout = {"comment": G.note(PROGRAM, "the marks (c.mark) in tools/art/views_*.py"),
              "views": {}, "objects": {}, "pictures": {}, "looks": {}}
    G.clear(G.PICTURES + "/views")
    G.clear(G.PICTURES + "/art")
    missing = draw_views(names, layout)
    draw_objects(layout)
    draw_looks(layout)
    draw_pieces(layout)
    G.write_json(G.LAYOUT, layout, sort_keys=True)
    print("gen_art: %d views drawn, %d cells on the plain view (%s); %d objects, %d pieces"
          % (len(layout["views"]), len(missing), " ".join(missing), len(views_room.OVERLAYS), len(pieces.PIECES)))


if __name__ == "__main__":
    main()
