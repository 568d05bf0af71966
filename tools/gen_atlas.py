#!/usr/bin/env python3
"""Writes data/scenes/GameScene/atlas.json: the view window, the atlas object `move` and one cell
per view of src/navigation/atlas.h, each at (700 * column, -row_y) inside `move` so that Display()
brings it under the window. Each cell shows data/pictures/views/<NAME>.svg when tools/art/gen_art.py
drew it, else the plain views/spare. Hotspots, items and puzzle controls attach to the cells from the
other fragments ("parent": NAME). A step of tools/regen.sh, after gen_art.py."""
import os

import gen_common as G

PROGRAM = "tools/gen_atlas.py"


def cells():
    out = []
    for name, _, _ in G.atlas_cells():
        pic = "views/" + name
        if not os.path.exists(G.path("%s/%s.svg" % (G.PICTURES, pic))):
            pic = "views/spare"  # the spare cells and the second wall ring share one plain picture
        out.append({"name": name, "pos": G.cell_pos(name), "image": {"picture": pic, "size": [700, 600]}})
    # cells draw in this order; the mended boat on HUNE also carries the mended close-up over
    # HUNEUP (tools/gen_navigation.py), so HUNE comes after HUNEUP
    names = [c["name"] for c in out]
    hune = out.pop(names.index("HUNE"))
    out.insert([c["name"] for c in out].index("HUNEUP") + 1, hune)
    return out


def main():
    out = cells()
    objects = [
        # the drawn screen: a backdrop behind the view window and a frame around it (no controls)
        {"name": "ScreenBack", "parent": "Screen", "image": {"picture": "art/ui/screen", "size": [720, 1280]}},
        {"name": "ViewWindow", "parent": "Screen", "pos": [0, 150], "clip": [700, 600],
         "children": [{"name": "move", "children": out}]},
        {"name": "ViewFrame", "parent": "Screen", "pos": [0, 150],
         "image": {"picture": "art/ui/frame", "size": [720, 620]}}]
    G.write_json(G.SCENES + "/atlas.json", G.scene_doc(
        PROGRAM, "the cells in src/navigation/atlas.h, the views in tools/art/views_*.py",
        "The view window, the atlas object move and its 143 cells.", objects))
    print("gen_atlas: %d cells" % len(out))


if __name__ == "__main__":
    main()
