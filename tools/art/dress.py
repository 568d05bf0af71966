#!/usr/bin/env python3
"""Dresses the scene data in the drawn art: gives the controls and objects of the other fragments
the drawn pictures and moves them onto the places that data/pictures/art/layout.json records.
Only pictures, positions, sizes and (for items lying in views and item-use targets) the view they
lie on change; names, bindings and everything else stay as their owners wrote them.

  tools/art/dress.py inventory   items in views, item-use targets, flag objects, doll stands, the bar
  tools/art/dress.py move        the moon and the progress objects of the navigation manager
  tools/art/dress.py fragment F  hotspots and open controls of GameScene/F on their drawn places
The puzzle fragment is dressed by tools/gen_puzzles.py itself through puzzle_art() below."""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENES = os.path.join(ROOT, "data/scenes/GameScene")


def layout():
    path = os.path.join(ROOT, "data/pictures/art/layout.json")
    return json.load(open(path)) if os.path.exists(path) else None


def where(lay, key):
    """(view, [x, y, w, h]) of the first view whose layout holds key, or None."""
    for view, marks in lay["views"].items():
        if key in marks:
            return view, marks[key]
    return None


def load(name):
    return json.load(open(os.path.join(SCENES, name)))


def save(name, doc, compact=False):
    path = os.path.join(SCENES, name)
    with open(path, "w") as f:
        if compact:
            # one object a line, as the inventory's fragments are written
            f.write('{\n "comment": %s,\n "objects": [\n' % json.dumps(doc["comment"]))
            f.write(",\n".join("  " + json.dumps(o) for o in doc["objects"]))
            f.write("\n ]\n}\n")
        else:
            json.dump(doc, f, indent=1)
            f.write("\n")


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

# Item uses that share their place with a hotspot: one control calls both, the hotspot first, so that
# a tap with the item selected only uses the item (each hotspot gives way while its item is selected)
# and any other tap opens the close-up.
CARRIES = {"AKumi_ari": "AAAHuneup", "AIsu_ari": "AAAkokesi", "Akugi_ari": "AAAIsuhakoopen",
           "AYogore_ari": "AAAHanahudaback"}


def inventory(lay):
    doc = load("inventory_views.json")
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
            if op in CARRIES:
                o["control"]["tap"] = ["MoveManager." + CARRIES[op], "ItemManager." + op]
        elif name.endswith("_Go"):
            w = where(lay, name)
            if w:
                place(o, w[0], w[1], lay["objects"][name])
            else:
                # a flag object the drawn rooms give no look of its own: it follows its flag unseen
                o["image"]["picture"] = "art/objects/none"
    save("inventory_views.json", doc, compact=True)

    # the bar and the manager's picture lists: only the picture ids change, in place
    ids = {"items/slot_empty": "art/items/empty", "ui/bar/cover": "art/items/cover",
           "ui/bar/frame": "art/ui/select", "ui/bar/zoom": "art/ui/magnifier",
           "ui/bar/panel": "art/ui/panel", "ui/bar/modori": "art/ui/panel_back",
           "ui/bar/back": "art/ui/bar", "items/about/none": "art/about/about0",
           "items/stand_empty": "art/parts/stand_empty", "items/stand_doll1": "art/parts/stand_3",
           "items/stand_doll2": "art/parts/stand_4", "items/stand_doll3": "art/parts/stand_5"}
    for n in range(1, 31):
        ids["items/item%02d" % n] = "art/items/item%d" % n
    for n in range(0, 40):
        ids["items/about/%02d" % n] = "art/about/about%d" % n
    for name in ("inventory_bar.json", "item_manager.json"):
        path = os.path.join(SCENES, name)
        text = open(path).read()
        text = re.sub(r'"(items/[a-z0-9_/]+|ui/bar/[a-z]+)"', lambda m: '"%s"' % ids.get(m.group(1), m.group(1)),
                      text)
        open(path, "w").write(text)
    if missing:
        print("no place drawn for:", " ".join(missing))


# ---- puzzles -------------------------------------------------------------------------------------

TILE = ["red", "orange", "yellow", "green", "blue", "purple"]


def _pic(pid):
    """The drawn picture for one of the puzzle board's own placeholder ids."""
    if pid is None:
        return None
    if pid.startswith("puzzles/colour/"):
        return "art/parts/tile_" + TILE[int(pid.rsplit("/", 1)[1])]
    return pid


def puzzle_art(objects, fields):
    """Called by tools/gen_puzzles.py before it writes: the same objects and lists, in the drawn
    pictures and on the drawn places of layout.json. Without a layout nothing changes."""
    lay = layout()
    if not lay:
        return
    views = lay["views"]
    for o in objects:
        cell, name = o.get("parent"), o["name"]
        marks = views.get(cell, {})
        op = tap_op(o)
        key = {"Change1_Plate": "Change1_Plate"}.get(name, op)
        if name.endswith("_Panel"):
            key = name.replace("_Panel", "_Go")
        if key not in marks:
            continue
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
            img["picture"] = "art/parts/ok_up"
            for k in kids:
                k["image"].update({"picture": "art/parts/ok_down", "size": [w, h]})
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


# ---- the navigation manager's objects ----------------------------------------------------------

def move(lay):
    """The moon and the progress objects that the navigation manager shows and hides."""
    doc = load("move_manager.json")
    for o in doc["objects"]:
        name = o["name"]
        if name == "PMoon_Go":
            o["image"] = {"picture": "art/moon", "size": [110, 110]}
        elif name.endswith("_Go") and where(lay, name):
            view, rect = where(lay, name)
            x, y, w, h = rect
            o["parent"] = view
            o["pos"] = [x, y]
            o["image"] = {"picture": lay["objects"][name], "size": [w, h]}
            if name == "Hune_Go":
                o["children"] = [mended_close(o)]
    save("move_manager.json", doc)


def cell_pos(view):
    for o in load("atlas.json")["objects"]:
        for w in o.get("children", []):
            for cell in w.get("children", []):
                if cell["name"] == view:
                    return cell["pos"]
    raise KeyError(view)


def mended_close(boat):
    """The boat's close-up once it is mended: the close-up of the last nail step over the whole of
    "HUNEUP", carried by the mended boat on "HUNE", so it shows exactly while that does (the atlas
    draws HUNE after HUNEUP for it)."""
    here, there = cell_pos(boat["parent"]), cell_pos("HUNEUP")
    return {"name": "Hune_Go_Close",
            "pos": [there[0] - here[0] - boat["pos"][0], there[1] - here[1] - boat["pos"][1]],
            "image": {"picture": "views/HUNEUP3", "size": [700, 600]}}


# ---- any fragment of hotspots and open controls --------------------------------------------------

def ops_of(o):
    return [t.split(".", 1)[1] for t in o.get("control", {}).get("tap", [])]


def fragment(lay, name):
    """Hotspots, open controls and other plain tap controls: each goes onto the drawn rectangle of
    the first of its operations that the layout knows (in the view it sits on, else the one view
    whose layout holds it). Their placeholder pictures go: the view itself draws what they sit on."""
    doc = load(name)
    moved = []

    def visit(o, view, ox=0.0, oy=0.0, top=True):
        for op in ops_of(o):
            here = lay["views"].get(view, {})
            if op in here:
                rect = here[op]
            else:
                hits = [v for v, m in lay["views"].items() if op in m]
                if len(hits) != 1 or not top:
                    continue
                rect = lay["views"][hits[0]][op]
                moved.append("%s: %s -> %s" % (o["name"], view, hits[0]))
                o["parent"] = view = hits[0]
            x, y, w, h = rect
            o["pos"] = [x - ox, y - oy]
            o["control"]["rect"] = [w, h]
            img = o.get("image")
            if img and not img["picture"].startswith(("art/", "views/")):
                del o["image"]
            break
        px, py = (o.get("pos") or [0, 0])[:2]
        for k in o.get("children", []):
            visit(k, view, ox + px, oy + py, False)
    for o in doc["objects"]:
        if o.get("parent") in lay["views"]:
            visit(o, o["parent"])
    save(name, doc)
    for m in moved:
        print("moved", m)


def main():
    lay = layout()
    what = sys.argv[1] if len(sys.argv) > 1 else ""
    if what == "inventory":
        inventory(lay)
    elif what == "move":
        move(lay)
    elif what == "fragment":
        fragment(lay, sys.argv[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
