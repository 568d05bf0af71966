#!/usr/bin/env python3
"""Dresses scene data in the drawn art: gives the controls and objects the drawn pictures and moves
them onto the places that tools/art/layout.json records (the marks of tools/art/views_*.py). Only
pictures, positions, sizes and (for items lying in views and item-use targets) the view they lie on
change; names, bindings and everything else stay as their owners wrote them.

  tools/art/dress.py inventory   items in views, item-use targets, flag objects, doll stands
                                 (data/scenes/GameScene/inventory_views.json, rewritten in place)
The puzzle fragment is dressed by tools/gen_puzzles.py itself through puzzle_art() below.
A step of tools/regen.sh, after tools/art/gen_art.py."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import gen_common as G  # noqa: E402
from svgkit import TILE_NAMES  # noqa: E402

INVENTORY = G.SCENES + "/inventory_views.json"
# The file is written by hand but for the places of what lies in the views, which this keeps in
# step with the art; its comment says so.
INVENTORY_COMMENT = (
    "The items lying in the views (pickup controls), the targets of item use, the objects shown from "
    "the object flags and the three doll stands, each a child of the cell of its view. Names, bindings "
    "and shown flags are edited here; parent, pos, sizes and pictures are rewritten by "
    "tools/art/dress.py inventory (run tools/regen.sh) from the marks in tools/art/views_*.py: "
    "move things there.")


def layout():
    return G.load_json(G.LAYOUT)


def where(lay, key):
    """(view, [x, y, w, h]) of the first view whose layout holds key, or None."""
    for view, marks in lay["views"].items():
        if key in marks:
            return view, marks[key]
    return None


def place(o, view, rect, picture=None, square=False):
    x, y, w, h = rect
    o["parent"] = view
    o["pos"] = [x, y]
    if picture:
        s = max(w, h) if square else None
        o.setdefault("image", {})["picture"] = picture
        o["image"]["size"] = [s, s] if square else [w, h]
    if "control" in o:
        o["control"]["rect"] = [w, h]


def tap_op(o):
    taps = o.get("control", {}).get("tap", [])
    return taps[0].split(".", 1)[1] if taps else None


# ---- inventory ---------------------------------------------------------------------------------

def inventory(lay):
    doc = G.load_json(INVENTORY)
    missing = []
    for o in doc["objects"]:
        name = o["name"]
        if name.startswith("Item") and "_Ari" in name:
            n = int(name[4:name.index("_")])
            w = where(lay, name)
            if not w:
                missing.append(name)
                continue
            place(o, w[0], w[1], "art/items/lying/item%d" % n, square=True)
        elif name.startswith("Kokesi_Stand"):
            k = int(name[-1]) - 1
            w = where(lay, "Kokesi_Go_%d" % k)
            place(o, w[0], w[1], "art/parts/stand_empty")
            o["image"]["size"] = [120, 200]
        elif "control" in o:
            op = tap_op(o)
            w = where(lay, op)
            if op == "ATotte_ari":
                # one control over both sockets of the round shelf's doors
                a, b = lay["views"]["MARUTANAUP"]["ATotte_ari"], lay["views"]["MARUTANAUP"]["ATotte_ari_2"]
                w = ("MARUTANAUP", [(a[0] + b[0]) / 2, a[1], abs(b[0] - a[0]) + a[2], a[3]])
            if not w:
                missing.append(name)
                continue
            place(o, w[0], w[1])
        elif name.endswith("_Go"):
            w = where(lay, name)
            if w:
                place(o, w[0], w[1], lay["objects"][name])
            else:
                # a flag object the drawn rooms give no look of its own: it follows its flag unseen
                o["image"]["picture"] = "art/objects/none"
    doc["comment"] = INVENTORY_COMMENT
    G.write_json(INVENTORY, doc, compact=True)
    if missing:
        print("no place drawn for:", " ".join(missing))


# ---- puzzles -------------------------------------------------------------------------------------

def _pic(pid):
    """The drawn picture for one of the puzzle board's own placeholder ids."""
    if pid is None:
        return None
    if pid.startswith("puzzles/colour/"):
        return "art/parts/tile_" + TILE_NAMES[int(pid.rsplit("/", 1)[1])]
    return pid


def puzzle_art(objects, fields):
    """Called by tools/gen_puzzles.py before it writes: the same objects and lists, in the drawn
    pictures and on the drawn places of the layout."""
    lay = layout()
    views = lay["views"]
    for o in objects:
        cell, name = o.get("parent"), o["name"]
        marks = views.get(cell, {})
        op = tap_op(o)
        key = {"Change1_Plate": "Change1_Plate"}.get(name, op)
        if name.endswith("_Panel"):
            key = name.replace("_Panel", "_Go")
        if key not in marks:
            raise SystemExit("dress: the art marks no place for the puzzle control %s (%s) in %s"
                             % (name, key, cell))
        x, y, w, h = marks[key]
        o["pos"] = [x, y]
        o["image"]["size"] = [w, h]
        if "control" in o:
            o["control"]["rect"] = [w, h]
        kind = name.split("_")[0]
        img = o["image"]
        kids = o.get("children", [])
        if name.startswith("Change") and "_Dial" in name:
            img["picture"] = "art/parts/%s_0" % kind.lower()
        elif name == "Change1_Plate":
            img["picture"] = "art/parts/change1_plate"
        elif "_Switch" in name:
            img["picture"] = "art/parts/switch_down"
        elif name.endswith("_OkButton"):
            # the button in its own proportions, over a tap area of the mark's
            img["picture"] = "art/parts/ok_up"
            img["size"] = lay["pictures"]["art/parts/ok_up"]
            for k in kids:
                if k["name"].endswith("_OkDown"):  # the label keeps its own picture and size
                    k["image"].update({"picture": "art/parts/ok_down", "size": img["size"]})
        elif "_Lamp" in name:
            img["picture"] = "art/parts/lamp_off"
            for k in kids:
                k["image"].update({"picture": "art/parts/lamp_on", "size": [w, h]})
        elif "_Face" in name:
            img["picture"] = "art/parts/omote"
            for k in kids:
                k["image"].update({"picture": "art/parts/ura", "size": [w, h]})
        elif name == "Omoteura_Reset":
            img["picture"] = "art/parts/reset"
        elif "_Tile" in name:
            img["picture"] = _pic(img["picture"])
        elif name.startswith("Tika"):
            # the drawn lock shows the buttons; only Tika4 has no drawn buttons under it
            img["picture"] = "art/parts/tika4_up" if kind == "Tika4" else "art/objects/none"
            for k in kids:
                k["image"].update({"picture": "art/parts/%s_pressed" % kind.lower(), "size": [w, h]})
        elif name.startswith("Sakazuki_Cup") or name.startswith("Candle_Candle"):
            i = int(name[-1]) - 1
            img["picture"] = "art/objects/none"
            ox, oy, ow, oh = marks[("Sakazuki_Go_%d" if kind == "Sakazuki" else "Candle_Go_%d") % i]
            for k in kids:
                k["pos"] = [ox - x, oy - y]
                k["image"].update({"picture": "art/parts/cup_water" if kind == "Sakazuki" else "art/parts/flame",
                                   "size": [ow, oh]})
        elif name.endswith("_Panel"):
            img["picture"] = "art/parts/%s_rest" % kind.lower()
            for k in kids:
                kx, ky, kw, kh = marks[tap_op(k)]
                k["pos"] = [kx - x, ky - y]
                k["control"]["rect"] = [kw, kh]
    for f, v in list(fields.items()):
        if f.startswith("Change") and f.endswith("_Sp"):
            kind = f[:-3].lower()
            fields[f] = (["art/parts/switch_down", "art/parts/switch_up"] if kind == "change4" else
                         ["art/parts/%s_%d" % (kind, i) for i in range(len(v))])
        elif f.startswith("Iroiro") and f.endswith("_Sp"):
            fields[f] = [_pic(p) for p in v]
        elif f.startswith("Button") and f.endswith("_Sp"):
            b = f[:-3].lower()
            fields[f] = [("art/parts/%s_%s" % (b, "rest" if i == 0 else i)) if p else None
                         for i, p in enumerate(v)]


def main():
    if sys.argv[1:] != ["inventory"]:
        sys.exit(__doc__)
    inventory(layout())


if __name__ == "__main__":
    main()
