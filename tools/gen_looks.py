#!/usr/bin/env python3
"""Writes data/scenes/GameScene/room_looks.json: the rooms drawn as the player left them. For each
look of tools/art/looks.py (in tools/art/layout.json under "looks") one picture object under its
view's cell, hidden at the start, and one RoomLook behaviour (src/player/room_look.h) on the object
"RoomLooks" that shows it while the rules' flags say so. No rule's object, control or field is
touched: the looks sit beside them, drawn over the view and under the items and the flag objects
laid on it (the fragment comes after inventory_views.json). A look that would cover an item lying in
its view stops the run. Also data/scenes/GameScene/clue_panels.json: the alcove's clues, which the
rules stop showing once the candle lock is open (alcove_clues()). A step of tools/regen.sh, after
tools/art/gen_art.py."""
import json

import gen_common as G

PROGRAM = "tools/gen_looks.py"


def covers(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return abs(ax - bx) * 2 < aw + bw and abs(ay - by) * 2 < ah + bh


def shown_once_taken(lk, key):
    """A look shown once item N is taken (its flag haveItemN) cannot hide item N lying in its view."""
    item = key.split("_Ari")[0]
    return item.startswith("Item") and lk["flag"] == "ItemManager.have" + item


def build(layout):
    objects, behaviours, problems = [], [], []
    for name, lk in sorted(layout["looks"].items()):
        x, y, w, h = lk["rect"]
        for key, rect in layout["views"].get(lk["view"], {}).items():
            if "_Ari" in key and covers(lk["rect"], rect) and not shown_once_taken(lk, key):
                problems.append("the look %s covers %s on %s" % (name, key, lk["view"]))
        obj = "Look_" + name
        parent = lk.get("on", lk["view"])
        if "on" in lk:  # drawn after the rules' object it lies on: its child, placed from its centre
            ox, oy = layout["views"][lk["view"]][lk["on"]][:2]
            x, y = x - ox, y - oy
        objects.append({"name": obj, "parent": parent, "pos": [x, y], "shown": False,
                        "image": {"picture": lk["picture"], "size": [w, h]}})
        fields = {}
        for k in ("flag", "also", "unless"):
            if lk.get(k):
                fields[k] = lk[k]
        if lk.get("value", 1) != 1:
            fields["value"] = lk["value"]
        fields["Look_Go"] = [obj]
        behaviours.append({"type": "RoomLook", "fields": fields})
    objects.append({"name": "RoomLooks", "comment": "Each look shown while the rules' flags say so.",
                    "behaviours": behaviours})
    return objects, problems


def alcove_clues(layout):
    """The alcove's clues once the candle lock has made its hotspot inert: a control over the alcove
    on the right wall (shown from then on, by a RoomLook) opens a panel with the scroll box's candle
    order and the paper lamp (lit once it is), and a tap anywhere closes it."""
    view, rect = "WALL_RIGHT", layout["views"]["WALL_RIGHT"]["AKakezikusp"]
    opener = {"name": "AlcoveClues_Open", "parent": view, "pos": rect[:2], "shown": False,
              "control": {"rect": rect[2:], "tap": ["AlcoveClues.Open"]}}
    w, h = 330, 283  # each clue: its close-up at 0.47
    panel = {"name": "AlcoveClues_Panel", "parent": "Screen", "shown": False,
             "control": {"rect": [720, 1280], "tap": ["AlcoveClues.Close"]},
             "children": [
                 {"name": "AlcoveClues_Frame", "pos": [0, 150], "image": {"picture": "art/ui/panel",
                                                                          "size": [700, 600]}},
                 {"name": "AlcoveClues_Scroll", "pos": [-170, 170],
                  "image": {"picture": "views/MAKIMONOOPEN", "size": [w, h]}},
                 {"name": "AlcoveClues_Lamp", "pos": [170, 170],
                  "image": {"picture": "views/SENRYOUUP", "size": [w, h]}},
                 {"name": "AlcoveClues_LampLit", "pos": [170, 170], "shown": False,
                  "image": {"picture": "views/SENRYOUOPEN", "size": [w, h]}},
                 {"name": "AlcoveClues_Back", "pos": [0, -70],
                  "image": {"picture": "art/ui/panel_back", "size": [160, 70]}, "children": [
                      {"name": "AlcoveClues_BackLabel", "pos": [12, 0],
                       "image": {"picture": "text/en/ui/back", "size": [110, 40]},
                       "behaviours": [{"type": "TextLabel", "fields": {"text": "ui.back"}}]}]}]}
    holder = {"name": "AlcoveClues", "comment": "Opens and closes the panel; shows its opener and the lit lamp.",
              "behaviours": [
                  {"type": "CluePanel", "fields": {"Panel_Go": "AlcoveClues_Panel"}},
                  {"type": "RoomLook", "fields": {"flag": "MoveManager.t9open", "Look_Go": ["AlcoveClues_Open"]}},
                  {"type": "RoomLook", "fields": {"flag": "ItemManager.fire_In", "Look_Go": ["AlcoveClues_LampLit"]}}]}
    return [opener, holder, panel]


def main():
    with open(G.path(G.LAYOUT), encoding="utf-8") as f:
        layout = json.load(f)
    objects, problems = build(layout)
    if problems:
        raise SystemExit("gen_looks: " + "; ".join(problems))
    G.write_json(G.SCENES + "/room_looks.json", G.scene_doc(
        PROGRAM, "the looks in tools/art/looks.py",
        "The rooms drawn as the player left them: a look over a view, shown from the rules' flags.", objects))
    G.write_json(G.SCENES + "/clue_panels.json", G.scene_doc(
        PROGRAM, "alcove_clues() in tools/gen_looks.py",
        "The alcove's clues, readable again once the candle lock has made its hotspot inert.", alcove_clues(layout)))
    print("gen_looks: %d looks, the alcove's clue panel" % (len(objects) - 1))


if __name__ == "__main__":
    main()
