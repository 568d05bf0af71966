#!/usr/bin/env python3
"""Writes the puzzle board's scene data until the drawn game replaces it:
  data/scenes/GameScene/puzzles.json  the controls, overlays and panels, children of their close-up cells
  data/scenes/GameScene/board.json    ButtonPassManager with its lists and sounds
  data/pictures/puzzles/**.svg        plain placeholder pictures, a distinct one for every state
Every dial, switch and tile starts on entry 0 of its cycle and every overlay starts hidden.
The lower right corner of each close-up (x > 180, y < -190) is left to the lock's open control.
Which close-up holds which puzzle: see docs/puzzles.md."""
import json, math, os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PICS = os.path.join(ROOT, "data/pictures/puzzles")
SIZE = 64       # drawn size and tap rectangle of a small control
STEP = 80       # distance between neighbouring controls
# A lock's open control, when the candle lock reads the candle order on the same tap.
CANDLE_OPEN = "MoveManager.AButton_Pass_Open9"

COLOURS = ["#d03030", "#e09020", "#e0d030", "#40a040", "#3070d0", "#8040b0"]


def svg(name, body, w=100, h=100):
    path = os.path.join(PICS, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h))
        f.write(body)
        f.write("</svg>\n")
    return "puzzles/" + name


def text(x, y, s, size=28, fill="#222"):
    return ('  <text x="%g" y="%g" font-family="sans-serif" font-size="%d" text-anchor="middle" '
            'fill="%s">%s</text>\n' % (x, y, size, fill, s))


def pictures():
    p = {}
    for k in range(6):  # dial faces: a pointer at k * 60 degrees and the numeral
        a = math.radians(90 - 60 * k)
        x, y = 50 + 34 * math.cos(a), 50 - 34 * math.sin(a)
        p["dial%d" % k] = svg("dial/%d" % k,
                              '  <circle cx="50" cy="50" r="46" fill="#f2e6c8" stroke="#5a4630" stroke-width="4"/>\n'
                              '  <line x1="50" y1="50" x2="%.1f" y2="%.1f" stroke="#a02020" stroke-width="6"/>\n'
                              % (x, y) + text(50, 62, str(k + 1), 30))
    p["switch0"] = svg("switch/off", '  <rect x="30" y="4" width="40" height="92" rx="8" fill="#555"/>\n'
                                     '  <rect x="36" y="54" width="28" height="36" fill="#ddd"/>\n')
    p["switch1"] = svg("switch/on", '  <rect x="30" y="4" width="40" height="92" rx="8" fill="#555"/>\n'
                                    '  <rect x="36" y="10" width="28" height="36" fill="#fc3"/>\n')
    for k, c in enumerate(COLOURS):
        p["colour%d" % k] = svg("colour/%d" % k, '  <rect x="4" y="4" width="92" height="92" fill="%s" '
                                                 'stroke="#222" stroke-width="4"/>\n' % c)
    keys = {1: 2, 2: 3, 3: 4}
    for b, n in keys.items():  # Button panels: entry 0 at rest, entry k with key k held down
        w = 100 * n
        for k in range(n + 1):
            body = '  <rect width="%d" height="100" fill="#7a5a3a"/>\n' % w
            for i in range(n):
                down = i + 1 == k
                body += ('  <rect x="%d" y="%d" width="80" height="80" rx="10" fill="%s" stroke="#222" '
                         'stroke-width="3"/>\n' % (100 * i + 10, 14 if down else 6, "#b08040" if down else "#e8c890"))
                body += text(100 * i + 50, 60 if down else 55, str(i + 1))
            p["button%d_%d" % (b, k)] = svg("button%d/%d" % (b, k), body, w, 100)
    p["lamp"] = svg("lamp/off", '  <circle cx="50" cy="50" r="42" fill="#444" stroke="#222" stroke-width="4"/>\n')
    p["lamp_on"] = svg("lamp/on", '  <circle cx="50" cy="50" r="42" fill="#ffe060" stroke="#c90" stroke-width="4"/>\n')
    p["tika"] = svg("tika/up", '  <rect x="6" y="6" width="88" height="88" rx="12" fill="#c8b48c" stroke="#5a4630" '
                               'stroke-width="4"/>\n')
    p["tika_down"] = svg("tika/down", '  <rect x="10" y="10" width="80" height="80" rx="12" fill="#6a5030"/>\n')
    p["cup"] = svg("cup/empty", '  <path d="M10 30 L90 30 L70 80 L30 80 Z" fill="#b02020" stroke="#222" '
                                'stroke-width="4"/>\n')
    p["cup_water"] = svg("cup/water", '  <path d="M18 36 L82 36 L68 72 L32 72 Z" fill="#5090e0"/>\n')
    p["candle"] = svg("candle/unlit", '  <rect x="36" y="40" width="28" height="56" fill="#f4f0e0" stroke="#888" '
                                      'stroke-width="3"/>\n  <line x1="50" y1="40" x2="50" y2="30" stroke="#222" '
                                      'stroke-width="3"/>\n')
    p["flame"] = svg("candle/flame", '  <path d="M50 4 C66 20 62 34 50 36 C38 34 34 20 50 4 Z" fill="#ff9020"/>\n')
    p["face"] = svg("face/front", '  <circle cx="50" cy="50" r="44" fill="#f0d8b0" stroke="#5a4630" stroke-width="4"/>\n'
                                  '  <circle cx="36" cy="42" r="5"/>\n  <circle cx="64" cy="42" r="5"/>\n')
    p["face_back"] = svg("face/back", '  <circle cx="50" cy="50" r="44" fill="#303050" stroke="#5a4630" '
                                      'stroke-width="4"/>\n')
    p["ok"] = svg("ok/up", '  <rect x="4" y="20" width="92" height="60" rx="10" fill="#40a040" stroke="#222" '
                           'stroke-width="4"/>\n' + text(50, 60, "OK"))
    p["ok_down"] = svg("ok/down", '  <rect x="8" y="24" width="84" height="52" rx="10" fill="#206020"/>\n'
                                  + text(50, 60, "OK", fill="#ddd"))
    p["plate"] = svg("plate", '  <circle cx="50" cy="50" r="46" fill="#8a7a60" stroke="#5a4630" stroke-width="4"/>\n')
    p["reset"] = svg("reset", '  <rect x="4" y="4" width="92" height="92" rx="10" fill="#aaa" stroke="#222" '
                              'stroke-width="4"/>\n' + text(50, 62, "R"))
    return p


P = pictures()
OBJECTS = []
FIELDS = {}


def control(name, cell, x, y, picture, tap, size=(SIZE, SIZE), children=None):
    o = {"name": name, "pos": [x, y], "image": {"picture": picture, "size": list(size)}}
    if tap:
        o["control"] = {"rect": list(size), "tap": tap if isinstance(tap, list) else ["ButtonPassManager." + tap]}
    if children:
        o["children"] = children
    if cell:
        o["parent"] = cell
        OBJECTS.append(o)
    return o


def overlay(name, picture, size=(SIZE, SIZE), pos=(0, 0)):
    return {"name": name, "pos": list(pos), "shown": False, "image": {"picture": picture, "size": list(size)}}


def row_x(n, i, step=STEP):
    return (i - (n - 1) / 2) * step


def dials(puzzle, cell, n, cycle, op_stem, y=60, faces=6):
    names = []
    for i in range(n):
        name = "%s_Dial%d" % (puzzle, i + 1)
        control(name, cell, row_x(n, i), y, P["dial0"], "%s%d" % (op_stem, i + 1))
        names.append(name)
    FIELDS[puzzle + "_Go"] = names
    FIELDS[puzzle + "_Sp"] = [P["dial%d" % k] for k in range(faces)]
    return names


def overlays_row(puzzle, cell, n, op_stem, base, over, y=60, x0=None, kind="Lamp", field=None):
    names = []
    for i in range(n):
        name = "%s_%s%d" % (puzzle, kind, i + 1)
        x = row_x(n, i) if x0 is None else x0 + STEP * i
        control(name, cell, x, y, P[base], "%s%d" % (op_stem, i + 1), children=[overlay(name + "_On", P[over])])
        names.append(name + "_On")
    FIELDS[field or puzzle + "_Go"] = names
    return names


def tiles(puzzle, cell, n, op_stem, y, x0):
    names = []
    for i in range(n):
        name = "%s_Tile%d" % (puzzle, i + 1)
        colours = [P["colour%d" % ((i + k) % 6)] for k in range(6)]  # each tile its own order
        control(name, cell, x0 + STEP * i, y, colours[0], "%s%d" % (op_stem, i + 1))
        names.append(name)
        FIELDS["%s_%d_Sp" % (puzzle, i + 1)] = colours
    return names


def button_panel(b, cell, keys, ops, y):
    w = 100 * keys
    kids = []
    for k in range(keys):
        kids.append({"name": "Button%d_Key%d" % (b, k + 1), "pos": [-w / 2 + 50 + 100 * k, 0],
                     "control": {"rect": [80, 80], "tap": ["ButtonPassManager." + ops[k]]}})
    control("Button%d_Panel" % b, cell, 0, y, P["button%d_0" % b], None, size=(w, 100), children=kids)
    FIELDS["Button%d_Go" % b] = "Button%d_Panel" % b
    FIELDS["Button%d_Sp" % b] = [P["button%d_%d" % (b, k)] for k in range(keys + 1)] + [None] * (4 - keys)


def build():
    # Lock 1 (SYUZIPASSUP, expects 1): the Change1 dials and their confirm, and every puzzle that
    # lock 1's flag guards: Tentou2-4, Omoteura, Iroiro2, Iroiro3 and Tika4.
    c = "SYUZIPASSUP"
    names = []
    for i in range(3):
        control("Change1_Dial%d" % (i + 1), c, -240 + STEP * i, 250, P["dial0"], "APush_Change1_%d" % (i + 1))
        names.append("Change1_Dial%d" % (i + 1))
    # The fourth control the confirm judges; nothing turns it.
    control("Change1_Plate", c, 0, 250, P["plate"], None)
    FIELDS["Change1_Go"] = names + ["Change1_Plate"]
    FIELDS["Change1_Sp"] = [P["dial%d" % k] for k in range(6)]
    control("Change1_OkButton", c, 160, 250, P["ok"], "AAPush_OK", size=(96, SIZE),
            children=[overlay("Change1_OkDown", P["ok_down"], size=(96, SIZE))])
    FIELDS["Ok_Go"] = "Change1_OkDown"
    for k, y in ((2, 170), (3, 90), (4, 10)):
        overlays_row("Tentou%d" % k, c, 6, "Push_Tentou%d_" % k, "lamp", "lamp_on", y=y)
    overlays_row("Omoteura", c, 6, "Push_Omoteura_", "face", "face_back", y=-70, x0=-240, kind="Face")
    control("Omoteura_Reset", c, 240, -70, P["reset"], "Omoteura_Miss")
    FIELDS["Iroiro2_Go"] = tiles("Iroiro2", c, 4, "Push_Iroiro2_", -150, -280)
    FIELDS["Iroiro3_Go"] = tiles("Iroiro3", c, 4, "Push_Iroiro3_", -150, 40)
    overlays_row("Tika4", c, 6, "Push_Tika4_", "tika", "tika_down", y=-230, x0=-280, kind="Button")

    dials("Change2", "KENPASSUP", 3, 4, "APush_Change2_")                   # lock 4
    dials("Change3", "ZABUTONPASSUP", 5, 3, "APush_Change3_")               # lock 6
    dials("Change5", "TOUROUPASSUP", 4, 4, "APush_Change5_")                # lock 10
    dials("Change6", "TYOTINPASSUP", 4, 4, "AAPush_Change6_", faces=4)      # lock 13
    dials("Change7", "DENKIPASSUP", 3, 6, "AAPush_Change7_")                # lock 16

    # Lock 8 (SUSIPASSUP): nine switches in a 3 x 3 bank and the confirm.
    c = "SUSIPASSUP"
    names = []
    for i in range(9):
        name = "Change4_Switch%d" % (i + 1)
        control(name, c, -STEP + STEP * (i % 3), 160 - STEP * (i // 3), P["switch0"], "APush_Change4_%d" % (i + 1))
        names.append(name)
    FIELDS["Change4_Go"] = names
    FIELDS["Change4_Sp"] = [P["switch0"], P["switch1"]]
    control("Change4_OkButton", c, 0, -100, P["ok"], "AChange4_Ok", size=(96, SIZE),
            children=[overlay("Change4_OkDown", P["ok_down"], size=(96, SIZE))])
    FIELDS["Change4_Ok"] = "Change4_OkDown"

    # Lock 5 (TURUPASSUP): Iroiro1, three tiles.
    FIELDS["Iroiro1_Go"] = tiles("Iroiro1", "TURUPASSUP", 3, "APush_Iroiro1_", 60, -STEP)
    FIELDS["Iroiro1_4_Sp"] = [P["colour%d" % ((3 + k) % 6)] for k in range(6)]

    # Lock 7 (SENRYOPASSUP): Tentou1, two rows of four lamps.
    c = "SENRYOPASSUP"
    names = []
    for i in range(8):
        name = "Tentou1_Lamp%d" % (i + 1)
        control(name, c, row_x(4, i % 4), 100 - STEP * (i // 4), P["lamp"], "APush_Tentou1_%d" % (i + 1),
                children=[overlay(name + "_On", P["lamp_on"])])
        names.append(name + "_On")
    FIELDS["Tentou1_Go"] = names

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
        control(name, "CANDLE", row_x(4, i), 40, P["candle"], tap, size=(SIZE, 96),
                children=[overlay(name + "_Flame", P["flame"], pos=(0, 56))])
        names.append(name + "_Flame")
    FIELDS["Candle_Go"] = names

    # Locks 2 (EPASS) and 14 (TUKIPASSUP) expect 6: Button1 serves lock 2; Button2 and Button3 sit
    # in lock 14's close-up.
    button_panel(1, "EPASS", 2, ["AButton1_1", "AButtonPass1_2"], 60)
    button_panel(2, "TUKIPASSUP", 3, ["AAButtonPass2_%d" % k for k in (1, 2, 3)], 120)
    button_panel(3, "TUKIPASSUP", 4, ["ButtonPass3_%d" % k for k in (1, 2, 3, 4)], -80)


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    print("wrote", path)


def dress():
    """Once the drawn art exists, its pictures and places replace the placeholders."""
    import sys
    sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
    import dress as art
    art.puzzle_art(OBJECTS, FIELDS)


def main():
    build()
    dress()
    write("data/scenes/GameScene/puzzles.json",
          {"comment": "generated by tools/gen_puzzles.py; puzzle controls, overlays and panels inside their "
                      "close-up cells", "objects": OBJECTS})
    fields = dict(FIELDS)
    fields.update({"push1": "push1", "push2": "push2", "unlock": "unlock", "open": "open", "get": "get",
                   "fire_Oto": "fire", "water_Oto": "water"})
    write("data/scenes/GameScene/board.json",
          {"comment": "generated by tools/gen_puzzles.py; the puzzle board",
           "objects": [{"name": "ButtonPassManager",
                        "behaviours": [{"type": "ButtonPassManager", "fields": fields}]}]})


if __name__ == "__main__":
    main()
