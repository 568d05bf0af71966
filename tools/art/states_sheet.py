#!/usr/bin/env python3
"""Writes docs/states.png: every view the player changes, as the game draws it at the start and in
each state that changes it (one row per view: the start, then each look of tools/art/looks.py with
the rules' flags it waits for raised), through `tatami replay --window` (flags set, the view put on
screen, `screenshot`), cropped to the view window and laid out with ImageMagick (Debian's
imagemagick: tools/install-deps.sh docs). Needs a display, or xvfb-run, which it uses when there is
none: tools/art/states_sheet.py [BUILD_DIR], or tools/doc-sheets.sh for both sheets.
tools/art/states_sheet.py --check only checks that every RoomLook of the game scene has a picture on
the sheet (no build, no display)."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


# The RoomLooks of GameScene/clue_panels.json (tools/gen_looks.py) show the alcove's clue panel's
# opener once the candle lock is open and, in the panel, the lamp lit: seen with the panel opened (it
# covers the view window) over the right wall.
CLUE_PANEL_LOOKS = {"AlcoveClues_Open", "AlcoveClues_LampLit"}
CLUE_PANEL = ("WALL_RIGHT clue panel", [
    ("alcove clues, opened", {"MoveManager.t9open": 1}, ["call AlcoveClues.Open"]),
    ("alcove clues, lamp lit", {"MoveManager.t9open": 1, "ItemManager.fire_In": 1}, ["call AlcoveClues.Open"]),
])


def states(layout):
    """[(view, [(label, {flag: 1, ...}, [replay lines]), ...])]: the start and each look of the view (a
        sign: the state that takes it away), then the clue panel."""
    by_view = {}
    for name, lk in sorted(layout["looks"].items()):
        if lk["flag"]:
            flags = {lk["flag"]: lk.get("value", 1)}
            if "also" in lk:
                flags[lk["also"]] = 1
        else:  # a sign where a tap is wanted: drawn from the start, gone once its tap has done its work
            flags = {lk["unless"]: 1}
            name += " gone"
        by_view.setdefault(lk["view"], [("%s: start" % lk["view"], {}, [])]).append((name, flags, []))
    return sorted(by_view.items()) + [CLUE_PANEL]


def room_looks():
    """The objects every RoomLook of the game scene's fragments shows."""
    found = set()

    def walk(o):
        if isinstance(o, dict):
            if o.get("type") == "RoomLook":
                found.update(o["fields"]["Look_Go"])
            for v in o.values():
                walk(v)
        elif isinstance(o, list):
            for v in o:
                walk(v)
    folder = os.path.join(ROOT, "data/scenes/GameScene")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                walk(json.load(f))
    return found


def uncovered(layout):
    """The RoomLooks' objects the sheet would not show: it must show them all."""
    return sorted(room_looks() - {"Look_" + n for n in layout["looks"]} - CLUE_PANEL_LOOKS)


def script(rows, tmp):
    lines = ["load GameScene", "frames 2"]
    shots = []
    for row, (view, cases) in enumerate(rows):
        for i, (label, flags, then) in enumerate(cases):
            lines += ["set %s %s" % (f, v) for f, v in flags.items()]
            lines += ['set MoveManager.wallNo "%s"' % view.split()[0], "call MoveManager.Display", "frames 2"]
            lines += then + (["frames 2"] if then else [])
            png = os.path.join(tmp, "%d_%d.png" % (row, i))
            lines.append("screenshot " + png)
            if then:  # the clue panel: a tap anywhere closes it
                lines += ["call AlcoveClues.Close", "frames 2"]
            lines += ["set %s 0" % f for f in flags]  # a stand's doll taken off the sheet too
            shots.append((png, label))
    return lines, shots


def main():
    with open(os.path.join(ROOT, "tools/art/layout.json"), encoding="utf-8") as f:
        layout = json.load(f)
    missing = uncovered(layout)
    if missing:
        raise SystemExit("states_sheet: no row shows " + ", ".join(missing) + " (a RoomLook outside the looks)")
    if sys.argv[1:] == ["--check"]:  # the sheet would show every RoomLook (ctest runs this)
        print("states_sheet: every RoomLook has a picture on the sheet")
        return
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    rows = states(layout)
    tmp = tempfile.mkdtemp()
    lines, shots = script(rows, tmp)
    path = os.path.join(tmp, "states.replay")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    cmd = [os.path.join(build, "tatami"), "replay", "--window", path]
    if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 720x1280x24"] + cmd
    subprocess.run(cmd, check=True, cwd=ROOT)
    w = int(subprocess.run(["identify", "-format", "%w", shots[0][0]],
                           capture_output=True, text=True, check=True).stdout)
    s = w / 720.0  # the view window: 700 x 600 centred at canvas (0, 150)
    crop = "%dx%d+%d+%d" % (700 * s, 600 * s, 10 * s, (640 - 150 - 300) * s)
    width = max(len(cases) for _, cases in rows)
    tiles = []
    os.makedirs(os.path.join(tmp, "c"))
    for row, (view, cases) in enumerate(rows):
        for i in range(width):
            out = os.path.join(tmp, "c", "%d_%d.png" % (row, i))
            if i < len(cases):
                png = os.path.join(tmp, "%d_%d.png" % (row, i))
                subprocess.run(["convert", png, "-crop", crop, "+repage", "-resize", "233x200",
                                "-set", "label", cases[i][0], out], check=True)
            else:
                subprocess.run(["convert", "-size", "233x200", "xc:#2b1d14", "-set", "label", "", out],
                               check=True)
            tiles.append(out)
    subprocess.run(["montage", "-label", "%l", "-font", "DejaVu-Sans", "-pointsize", "12", "-background", "#2b1d14", "-fill", "#f3ecd9"]
                   + tiles + ["-tile", "%dx" % width, "-geometry", "+3+3", os.path.join(tmp, "sheet.png")],
                   check=True)
    subprocess.run(["convert", os.path.join(tmp, "sheet.png"), "-colors", "255",
                    "PNG8:" + os.path.join(ROOT, "docs/states.png")], check=True)
    shutil.rmtree(tmp)
    print("wrote docs/states.png: %d views, %d pictures" % (len(rows), len(shots)))


if __name__ == "__main__":
    main()
