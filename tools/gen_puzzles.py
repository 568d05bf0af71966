#!/usr/bin/env python3
"""Writes the puzzle board's scene data:
  data/scenes/GameScene/puzzles.json  the controls, overlays and panels, children of their close-up cells
  data/scenes/GameScene/board.json    ButtonPassManager with its lists and sounds
Every dial, switch and tile starts on entry 0 of its cycle and every overlay starts hidden. Where
each control sits and which drawn part it shows comes from the art (tools/art/layout.json, through
puzzle_art() of tools/art/dress.py): nothing here places or sizes a control, and a control the art
marks no place for stops the run. Which close-up holds which puzzle: see docs/puzzles.md.
A step of tools/regen.sh, after tools/art/gen_art.py."""
import os
import sys

import gen_common as G

sys.path.insert(0, os.path.join(G.ROOT, "tools", "art"))
import dress  # noqa: E402

PROGRAM = "tools/gen_puzzles.py"
# A lock's open control, when the candle lock reads the candle order on the same tap.
CANDLE_OPEN = "MoveManager.AButton_Pass_Open9"


def pictures():
    """Names for every state the board's controls show. They stand in until dress.puzzle_art()
    gives each control its drawn part; none of them is written to the data."""
    p = {}
    for k in range(6):
        p["dial%d" % k] = "puzzles/dial/%d" % k
        p["colour%d" % k] = "puzzles/colour/%d" % k
    p["switch0"], p["switch1"] = "puzzles/switch/off", "puzzles/switch/on"
    for b, n in {1: 2, 2: 3, 3: 4}.items():  # Button panels: entry 0 at rest, entry k with key k held
        for k in range(n + 1):
            p["button%d_%d" % (b, k)] = "puzzles/button%d/%d" % (b, k)
    for key in ("lamp", "lamp_on", "tika", "tika_down", "cup", "cup_water", "candle", "flame", "face",
                "face_back", "ok", "ok_down", "plate", "reset"):
        p[key] = "puzzles/" + key
    return p


P = pictures()
OBJECTS = []
FIELDS = {}


# Places and sizes are the art's: dress.puzzle_art() puts every control, overlay and key on its mark
# and sizes it, so what is written here is only a stand-in it always replaces.
UNPLACED = [0, 0]


def control(name, cell, picture, tap, children=None):
    o = {"name": name, "pos": list(UNPLACED), "image": {"picture": picture, "size": list(UNPLACED)}}
    if tap:
        o["control"] = {"rect": list(UNPLACED),
                        "tap": tap if isinstance(tap, list) else ["ButtonPassManager." + tap]}
    if children:
        o["children"] = children
    if cell:
        o["parent"] = cell
        OBJECTS.append(o)
    return o


def ok_label(name):
    """The word on a lock's OK button, in the player's language, over both of its plates."""
    return {"name": name, "pos": [0, 0], "image": {"picture": "text/en/ui/ok", "size": [80, 40]},
            "behaviours": [{"type": "TextLabel", "fields": {"text": "ui.ok"}}]}


def overlay(name, picture):
    return {"name": name, "pos": list(UNPLACED), "shown": False, "image": {"picture": picture, "size": list(UNPLACED)}}


def dials(puzzle, cell, n, op_stem, faces=6):
    names = []
    for i in range(n):
        name = "%s_Dial%d" % (puzzle, i + 1)
        control(name, cell, P["dial0"], "%s%d" % (op_stem, i + 1))
        names.append(name)
    FIELDS[puzzle + "_Go"] = names
    FIELDS[puzzle + "_Sp"] = [P["dial%d" % k] for k in range(faces)]
    return names


def overlays_row(puzzle, cell, n, op_stem, base, over, kind="Lamp", field=None):
    names = []
    for i in range(n):
        name = "%s_%s%d" % (puzzle, kind, i + 1)
        control(name, cell, P[base], "%s%d" % (op_stem, i + 1), children=[overlay(name + "_On", P[over])])
        names.append(name + "_On")
    FIELDS[field or puzzle + "_Go"] = names
    return names


def tiles(puzzle, cell, n, op_stem):
    names = []
    for i in range(n):
        name = "%s_Tile%d" % (puzzle, i + 1)
        colours = [P["colour%d" % c] for c in G.tile_colours(i)]
        control(name, cell, colours[0], "%s%d" % (op_stem, i + 1))
        names.append(name)
        FIELDS["%s_%d_Sp" % (puzzle, i + 1)] = colours
    return names


def button_panel(b, cell, keys, ops):
    kids = [{"name": "Button%d_Key%d" % (b, k + 1), "pos": list(UNPLACED),
             "control": {"rect": list(UNPLACED), "tap": ["ButtonPassManager." + ops[k]]}} for k in range(keys)]
    control("Button%d_Panel" % b, cell, P["button%d_0" % b], None, children=kids)
    FIELDS["Button%d_Go" % b] = "Button%d_Panel" % b
    FIELDS["Button%d_Sp" % b] = [P["button%d_%d" % (b, k)] for k in range(keys + 1)] + [None] * (4 - keys)


def build():
    # Lock 1 (SYUZIPASSUP, expects 1): the Change1 dials and their confirm. A panel shows one
    # puzzle, so the other puzzles lock 1's flag guards (Tentou2-4, Omoteura, Iroiro2, Iroiro3 and
    # Tika4), which no clue names, sit in the spare cell "1_16", which no operation enters.
    c = "SYUZIPASSUP"
    names = []
    for i in range(3):
        control("Change1_Dial%d" % (i + 1), c, P["dial0"], "APush_Change1_%d" % (i + 1))
        names.append("Change1_Dial%d" % (i + 1))
    # The fourth control the confirm judges; nothing turns it.
    control("Change1_Plate", c, P["plate"], None)
    FIELDS["Change1_Go"] = names + ["Change1_Plate"]
    FIELDS["Change1_Sp"] = [P["dial%d" % k] for k in range(6)]
    control("Change1_OkButton", c, P["ok"], "AAPush_OK", children=[overlay("Change1_OkDown", P["ok_down"]), ok_label("Change1_OkLabel")])
    FIELDS["Ok_Go"] = "Change1_OkDown"
    c = "1_16"
    for k in (2, 3, 4):
        overlays_row("Tentou%d" % k, c, 6, "Push_Tentou%d_" % k, "lamp", "lamp_on")
    overlays_row("Omoteura", c, 6, "Push_Omoteura_", "face", "face_back", kind="Face")
    control("Omoteura_Reset", c, P["reset"], "Omoteura_Miss")
    FIELDS["Iroiro2_Go"] = tiles("Iroiro2", c, 4, "Push_Iroiro2_")
    FIELDS["Iroiro3_Go"] = tiles("Iroiro3", c, 4, "Push_Iroiro3_")
    overlays_row("Tika4", c, 6, "Push_Tika4_", "tika", "tika_down", kind="Button")

    dials("Change2", "KENPASSUP", 3, "APush_Change2_")                   # lock 4
    dials("Change3", "ZABUTONPASSUP", 5, "APush_Change3_")               # lock 6
    dials("Change5", "TOUROUPASSUP", 4, "APush_Change5_")                # lock 10
    dials("Change6", "TYOTINPASSUP", 4, "AAPush_Change6_", faces=4)      # lock 13
    dials("Change7", "DENKIPASSUP", 3, "AAPush_Change7_")                # lock 16

    # Lock 8 (SUSIPASSUP): nine switches in a 3 x 3 bank and the confirm.
    c = "SUSIPASSUP"
    names = []
    for i in range(9):
        name = "Change4_Switch%d" % (i + 1)
        control(name, c, P["switch0"], "APush_Change4_%d" % (i + 1))
        names.append(name)
    FIELDS["Change4_Go"] = names
    FIELDS["Change4_Sp"] = [P["switch0"], P["switch1"]]
    control("Change4_OkButton", c, P["ok"], "AChange4_Ok", children=[overlay("Change4_OkDown", P["ok_down"]), ok_label("Change4_OkLabel")])
    FIELDS["Change4_Ok"] = "Change4_OkDown"

    # Lock 5 (TURUPASSUP): Iroiro1, three tiles.
    FIELDS["Iroiro1_Go"] = tiles("Iroiro1", "TURUPASSUP", 3, "APush_Iroiro1_")
    FIELDS["Iroiro1_4_Sp"] = [P["colour%d" % c] for c in G.tile_colours(3)]

    # Lock 7 (SENRYOPASSUP): Tentou1, two rows of four lamps.
    overlays_row("Tentou1", "SENRYOPASSUP", 8, "APush_Tentou1_", "lamp", "lamp_on")

    overlays_row("Tika1", "ZENIPASSUP", 2, "APush_Tika1_", "tika", "tika_down", kind="Button")   # lock 12
    overlays_row("Tika3", "SENSUPASSUP", 5, "AAPush_Tika3_", "tika", "tika_down", kind="Button")  # lock 3
    overlays_row("Tika2", "LASTPASS", 4, "AAPush_Tika2_", "tika", "tika_down", kind="Button")     # lock 17

    # Lock 11 (SAKAZUKIPASS): six cups, filled from the cups item.
    overlays_row("Sakazuki", "SAKAZUKIPASS", 6, "APush_Sakazuki_", "cup", "cup_water", kind="Cup")
    # Lock 9 (CANDLE): four candles. Each tap lights its candle, then the lock reads the order at
    # once: buttonNo holds 4 only until the reset 0.18 s after the fourth candle.
    names = []
    for i in range(4):
        name = "Candle_Candle%d" % (i + 1)
        tap = ["ButtonPassManager.APush_Candle_%d" % (i + 1)] + [CANDLE_OPEN]
        control(name, "CANDLE", P["candle"], tap, children=[overlay(name + "_Flame", P["flame"])])
        names.append(name + "_Flame")
    FIELDS["Candle_Go"] = names

    # Locks 2 (EPASS) and 14 (TUKIPASSUP) expect 6: Button1 serves lock 2, Button2 lock 14, whose
    # clue names its flowers; Button3, which no clue names, sits in the spare cell "2_20".
    button_panel(1, "EPASS", 2, ["AButton1_1", "AButtonPass1_2"])
    button_panel(2, "TUKIPASSUP", 3, ["AAButtonPass2_%d" % k for k in (1, 2, 3)])
    button_panel(3, "2_20", 4, ["ButtonPass3_%d" % k for k in (1, 2, 3, 4)])


def main():
    build()
    dress.puzzle_art(OBJECTS, FIELDS)
    left = [p for p in str([OBJECTS, FIELDS]).split("'") if p.startswith("puzzles/")]
    if left:
        raise SystemExit("gen_puzzles: no drawn part for " + " ".join(sorted(set(left))))
    edit = "the puzzles in tools/gen_puzzles.py, their drawn parts and rectangles in tools/art/"
    G.write_json(G.SCENES + "/puzzles.json", G.scene_doc(
        PROGRAM, edit, "The puzzle controls, overlays and panels inside their close-up cells.", OBJECTS))
    fields = dict(FIELDS)
    fields.update({"push1": "push1", "push2": "push2", "unlock": "unlock", "open": "open", "get": "get",
                   "fire_Oto": "fire", "water_Oto": "water"})
    G.write_json(G.SCENES + "/board.json", G.scene_doc(
        PROGRAM, edit, "The puzzle board.",
        [{"name": "ButtonPassManager", "behaviours": [{"type": "ButtonPassManager", "fields": fields}]}]))
    print("gen_puzzles: %d controls" % len(OBJECTS))


if __name__ == "__main__":
    main()
