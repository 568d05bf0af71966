#!/usr/bin/env python3
"""Writes data/scenes/GameScene/navigation.json, locks.json, sequences.json and move_manager.json:
the arrows, hotspots, lock open controls, door, book, fades, music toggle, ending screens and the
navigation manager, and the pictures of the second fade (data/pictures/sequences/). Which hotspots
exist is read from the hotspot table (kHotspots in src/navigation/navigation_ops.cpp); where each
lies, from the art's marks (tools/art/layout.json). A step of tools/regen.sh, after gen_art.py."""
import gen_common as G

PROGRAM = "tools/gen_navigation.py"
EDIT = "this program; the places are the marks (c.mark) in tools/art/views_*.py"

# Hotspots that lie on a progress object: shown, and so tappable, only with it.
ON_OBJECT = {"AEpassopen": "T2open_Go", "AAAKogi": "Hune_Go", "AAATakeup2": "Take_Go"}
# The progress objects the navigation manager shows from its flags.
PROGRESS_OBJECTS = ["T2open_Go", "Hune_Go", "T15open_Go", "T15open2_Go"]


class Layout:
    """The art's marks: for each key (an operation, an object), the one view it lies in."""

    def __init__(self):
        doc = G.load_json(G.LAYOUT)
        self.objects = doc["objects"]
        self.sizes = doc["pictures"]
        self.where = {}
        for view, marks in doc["views"].items():
            for key, rect in marks.items():
                self.where.setdefault(key, []).append((view, rect))

    def has(self, key):
        return key in self.where

    def at(self, key):
        """(view, [x, y, w, h]) of a key marked in exactly one view."""
        (view, rect), = self.where[key]
        return view, rect


def control(rect, op):
    return {"rect": [rect[2], rect[3]], "tap": ["MoveManager." + op]}


def carried(ops):
    """Hotspots on the place of an item use: the inventory's target control calls the hotspot and
    then the item use (bound so in inventory_views.json), so no second control lies under it."""
    doc = G.load_json(G.SCENES + "/inventory_views.json")
    taps = [t for o in doc["objects"] for t in o.get("control", {}).get("tap", [])]
    return {t.split(".", 1)[1] for t in taps if t.startswith("MoveManager.")} & set(ops)


def hotspots(lay):
    """One control per placed hotspot, a child of its view's cell or of the object it lies on;
    and the hotspot operations the art gives no place."""
    objs, unplaced = [], []
    ops = G.hotspot_ops()
    on_items = carried(ops)
    for op in ops:
        if op in on_items:
            continue
        if not lay.has(op):
            unplaced.append(op)
            continue
        view, rect = lay.at(op)
        if op in ON_OBJECT:
            parent = ON_OBJECT[op]
            pview, prect = lay.at(parent)
            assert pview == view, (op, view, pview)
            pos = [rect[0] - prect[0], rect[1] - prect[1]]
        else:
            parent, pos = view, rect[:2]
        objs.append({"name": op + "_Spot", "parent": parent, "pos": pos, "control": control(rect, op)})
    # a hotspot placed again on another view: its mark is "<operation>+<where>" (the closet door's
    # pulls in their own close-up slide the door as they do on the door)
    for key in sorted(lay.where):
        op, _, where = key.partition("+")
        if where and op in ops:
            view, rect = lay.at(key)
            objs.append({"name": "%s_Spot_%s" % (op, where), "parent": view, "pos": rect[:2],
                         "control": control(rect, op)})
    return objs, unplaced


def navigation(lay):
    arrows = {"name": "ControlBarWindow", "parent": "Screen", "clip": [720, 1280], "children": [
        {"name": "LeftRightBack", "pos": [0, -170], "children": [
            {"name": "TurnLeft", "pos": [-60, 0], "image": {"picture": "art/ui/arrow_left", "size": [80, 80]},
             "control": {"rect": [80, 80], "tap": ["MoveManager.PushButtonLeft"]}},
            {"name": "TurnRight", "pos": [60, 0], "image": {"picture": "art/ui/arrow_right", "size": [80, 80]},
             "control": {"rect": [80, 80], "tap": ["MoveManager.PushButtonRight"]}},
            {"name": "BackArrow", "pos": [810, 0], "image": {"picture": "art/ui/arrow_back", "size": [80, 80]},
             "control": {"rect": [80, 80], "tap": ["MoveManager.PushButtonBack"]}}]}]}
    moon = {"name": "PMoon_Go", "parent": "Screen", "pos": [2000, 312],
            "image": {"picture": "art/moon", "size": lay.sizes["art/moon"]}}
    spots, unplaced = hotspots(lay)
    G.write_json(G.SCENES + "/navigation.json", G.scene_doc(
        PROGRAM, EDIT,
        "The turn and back arrows on LeftRightBack, the moon, and the hotspots, each a child of the cell "
        "of its view (or of the progress object it lies on). The turn arrows, side by side under the "
        "middle of the view, are on screen with the bar at x 0 and off it at x -500; the back arrow the "
        "other way round.", [arrows, moon] + spots))
    return len(spots), unplaced


def locks(lay):
    objs = []
    for n in range(1, 18):
        op = "AButton_Pass_Open%d" % n
        if not lay.has(op):
            continue  # the candle lock opens from the candles' own controls
        view, rect = lay.at(op)
        objs.append({"name": "PassOpen%d" % n, "parent": view, "pos": rect[:2], "control": control(rect, op)})
    G.write_json(G.SCENES + "/locks.json", G.scene_doc(
        PROGRAM, EDIT,
        "The lock open controls, in their puzzle views. Read before the puzzles, so a puzzle control "
        "that overlaps an open control takes the tap.", objs))


def fade2_pictures():
    """The second fade's overlays: paper over the view, clear (0) to opaque (13)."""
    G.clear(G.PICTURES + "/sequences")
    for k in range(14):
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="700" height="600" viewBox="0 0 700 600">\n'
               '  <rect width="700" height="600" fill="#f3ecd9" fill-opacity="%s"/>\n</svg>\n' % round(k / 13, 3))
        G.write_text("%s/sequences/fade2_%d.svg" % (G.PICTURES, k),
                     G.svg_with_note(svg, PROGRAM, "fade2_pictures() in tools/gen_navigation.py"))


def sequences(lay):
    view, rect = lay.at("DoorMove_Go")
    assert lay.at("AApushButton_Door")[1] == rect
    objs = [
        {"name": "DoorMove_Go", "parent": view, "pos": rect[:2],
         "image": {"picture": "art/door/door0", "size": rect[2:]},
         "control": {"rect": rect[2:], "tap": ["MoveManager.AButton_Move", "MoveManager.AApushButton_Door"]}},
        {"name": "Book1_Go", "parent": "SOTODESK", "pos": [0, -170],
         "image": {"picture": "art/book/page0", "size": [320, 220]}, "children": [
             {"name": "Book1_Next", "pos": [80, 0], "control": {"rect": [160, 220], "tap": ["MoveManager.AAPush_Book1_1"]}},
             {"name": "Book1_Prev", "pos": [-80, 0], "control": {"rect": [160, 220], "tap": ["MoveManager.AAPush_Book1_2"]}}]},
        {"name": "Fade_Go", "parent": "Screen", "pos": [0, 150], "image": {"picture": "art/fade/fade0", "size": [700, 600]}},
        {"name": "Fade2_Go", "parent": "Screen", "pos": [0, 150], "image": {"picture": "sequences/fade2_0", "size": [700, 600]}},
        {"name": "BGM", "parent": "Screen", "pos": [-300, 500], "music": "bgm1",
         "image": {"picture": "art/ui/music_on", "size": [90, 90]}},
        # BGM_In 1 is music off: BGM2 only shows the crossed-out note and plays nothing.
        {"name": "BGM2", "parent": "Screen", "pos": [-300, 500], "shown": False,
         "image": {"picture": "art/ui/music_off", "size": [90, 90]}},
        # The player's music choice follows the toggle (the settings' Music row shows it).
        {"name": "BgmOnOff", "parent": "Screen", "pos": [-300, 500],
         "control": {"rect": [90, 90], "tap": ["MoveManager.AABgmOnOff", "SettingsPanel.Push_Music_Follow"]}},
        # The ending's two walls fade as the title's do: the fade-out darkens the game over 4 s,
        # before the clearing picture slides in at 4.5 s; the fade-in, shown with it, lifts the dark
        # off it in 3 s.
        {"name": "Clear_fadeout", "parent": "Screen", "shown": False,
         "image": {"picture": "art/title/fade_black", "size": [720, 1280], "color": [1, 1, 1, 0]},
         "control": {"rect": [720, 1280]}, "behaviours": [{"type": "fadeout", "fields": {"fadetime": 4}}]},
        {"name": "ClearStage", "parent": "Screen", "pos": [-500, 0], "children": [
            {"name": "Title_Clear", "pos": [1500, 0], "image": {"picture": "art/ending/clear", "size": [720, 1280]}}]},
        {"name": "Clear_fadein", "parent": "Screen", "shown": False,
         "image": {"picture": "art/title/fade_black", "size": [720, 1280]},
         "behaviours": [{"type": "fadein", "fields": {"fadetime": 3}}]},
        {"name": "Congratulation", "parent": "Screen", "pos": [0, 260], "shown": False,
         "image": {"picture": "art/ending/congratulation", "size": [720, 500]}},
        {"name": "OPENURL_Gamen", "parent": "Screen", "shown": False,
         "image": {"picture": "art/ending/closing", "size": [720, 1280]}, "control": {"rect": [720, 1280]},
         "children": [
             {"name": "Another_Button", "pos": [0, -180], "image": {"picture": "art/ending/another", "size": [360, 110]},
              "control": {"rect": [360, 110], "tap": ["MoveManager.AAPush_Another"]}},
             {"name": "Review_Button", "pos": [0, -330], "image": {"picture": "art/ending/review", "size": [360, 110]},
              "control": {"rect": [360, 110], "tap": ["MoveManager.AAPush_Review", "ReviewManager.PushButtonReview_0"]}}]}]
    G.write_json(G.SCENES + "/sequences.json", G.scene_doc(
        PROGRAM, EDIT, "The exit door, the book, the fade overlays, the music toggle and the ending "
        "screens, in drawing order.", objs))


def mended_close(boat):
    """The boat's close-up once it is mended: the close-up of the last nail step over the whole of
    "HUNEUP", carried by the mended boat on "HUNE", so it shows exactly while that does (the atlas
    draws HUNE after HUNEUP for it)."""
    here, there = G.cell_pos(boat["parent"]), G.cell_pos("HUNEUP")
    return {"name": "Hune_Go_Close",
            "pos": [there[0] - here[0] - boat["pos"][0], there[1] - here[1] - boat["pos"][1]],
            "image": {"picture": "views/HUNEUP3", "size": [700, 600]}}


def progress_object(lay, name):
    view, rect = lay.at(name)
    o = {"name": name, "parent": view, "pos": rect[:2], "shown": False,
         "image": {"picture": lay.objects[name], "size": rect[2:]}}
    if name == "Hune_Go":
        o["children"] = [mended_close(o)]
    return o


MANAGER_FIELDS = {
    "move": "move", "LeftRightBack": "LeftRightBack", "conect": "SikakeManager", "BGM": "BGM", "BGM2": "BGM2",
    "No_Back": "No_Back", "T2open_Go": "T2open_Go", "Hune_Go": "Hune_Go", "T15open_Go": "T15open_Go",
    "T15open2_Go": "T15open2_Go", "PMoon_Go": "PMoon_Go",
    "Clear_fadeout": "Clear_fadeout", "Clear_fadein": "Clear_fadein", "Title_Clear": "Title_Clear",
    "OPENURL_Gamen": "OPENURL_Gamen", "Congratulation": "Congratulation", "DoorMove_Go": "DoorMove_Go",
    "Fade_Go": "Fade_Go", "Fade2_Go": "Fade2_Go", "Book1_Go": "Book1_Go",
    "DoorMove_Sp": ["art/door/door%d" % k for k in range(6)], "Fade_Sp": ["art/fade/fade%d" % k for k in range(14)],
    "Fade2_Sp": ["sequences/fade2_%d" % k for k in range(14)], "Book1_Sp": ["art/book/page%d" % k for k in range(10)],
    "unlock": "unlock", "open": "open", "get": "get", "push1": "push1", "push2": "push2",
    "book_Oto": "book", "Gi_Oto": "gi", "hanmo_Oto": "hanmo", "kogu_Oto": "kogu", "husuma_Oto": "husuma"}


def move_manager(lay):
    objs = [{"name": "MoveManager", "behaviours": [{"type": "MoveManager", "fields": MANAGER_FIELDS}]}]
    objs += [progress_object(lay, name) for name in PROGRESS_OBJECTS]
    objs.append({"name": "No_Back", "parent": "Screen", "pos": [0, 150], "shown": False,
                 "image": {"picture": "art/ui/noback", "size": [700, 600]}, "control": {"rect": [0, -150, 720, 1280]}})
    G.write_json(G.SCENES + "/move_manager.json", G.scene_doc(
        PROGRAM, EDIT, "The navigation manager, its field values, the progress objects it shows from the "
        "flags and the blocker No_Back, which takes every tap while a fade runs.", objs))


def main():
    lay = Layout()
    placed, unplaced = navigation(lay)
    locks(lay)
    fade2_pictures()
    sequences(lay)
    move_manager(lay)
    print("gen_navigation: %d hotspots placed; not placed by the art: %s" % (placed, " ".join(unplaced) or "none"))


if __name__ == "__main__":
    main()
