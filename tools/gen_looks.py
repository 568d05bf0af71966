#!/usr/bin/env python3
"""Writes data/scenes/GameScene/room_looks.json: the rooms drawn as the player left them. For each
look of tools/art/looks.py (in tools/art/layout.json under "looks") one picture object under its
view's cell, hidden at the start, and one RoomLook behaviour (src/player/room_look.h) on the object
"RoomLooks" that shows it while the rules' flags say so. No rule's object, control or field is
touched: the looks sit beside them, drawn over the view and under the items and the flag objects
laid on it (the fragment comes after inventory_views.json). A look that would cover an item lying in
its view stops the run. A step of tools/regen.sh, after tools/art/gen_art.py."""
import json

import gen_common as G

PROGRAM = "tools/gen_looks.py"


def covers(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return abs(ax - bx) * 2 < aw + bw and abs(ay - by) * 2 < ah + bh


def build(layout):
    objects, behaviours, problems = [], [], []
    for name, lk in sorted(layout["looks"].items()):
        x, y, w, h = lk["rect"]
        for key, rect in layout["views"].get(lk["view"], {}).items():
            if "_Ari" in key and covers(lk["rect"], rect):
                problems.append("the look %s covers %s on %s" % (name, key, lk["view"]))
        obj = "Look_" + name
        objects.append({"name": obj, "parent": lk["view"], "pos": [x, y], "shown": False,
                        "image": {"picture": lk["picture"], "size": [w, h]}})
        fields = {"flag": lk["flag"]}
        for k in ("also", "unless"):
            if k in lk:
                fields[k] = lk[k]
        fields["Look_Go"] = [obj]
        behaviours.append({"type": "RoomLook", "fields": fields})
    objects.append({"name": "RoomLooks", "comment": "Each look shown while the rules' flags say so.",
                    "behaviours": behaviours})
    return objects, problems


def main():
    with open(G.path(G.LAYOUT), encoding="utf-8") as f:
        layout = json.load(f)
    objects, problems = build(layout)
    if problems:
        raise SystemExit("gen_looks: " + "; ".join(problems))
    G.write_json(G.SCENES + "/room_looks.json", G.scene_doc(
        PROGRAM, "the looks in tools/art/looks.py",
        "The rooms drawn as the player left them: a look over a view, shown from the rules' flags.", objects))
    print("gen_looks: %d looks" % (len(objects) - 1))


if __name__ == "__main__":
    main()
