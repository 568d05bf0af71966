"""What the generators of tools/regen.sh share: the repository root, the facts they read from the
C++ sources where those facts are written once (the atlas cells, the hotspot operations, the
puzzles' targets), the colour order of the colour tiles, and writers that mark every file with the
program that wrote it and what to edit instead, and write it byte for byte the same on every run.

Standard library only; imported by tools/*.py and tools/art/*.py (which put tools/ on sys.path)."""
import json
import os
import re
import shutil

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = "data/scenes/GameScene"
PICTURES = "data/pictures"
# The rectangles the art marks for controls, in each view's units; written by tools/art/gen_art.py.
LAYOUT = "tools/art/layout.json"


def path(rel):
    return os.path.join(ROOT, rel)


def source(rel):
    with open(path(rel), encoding="utf-8") as f:
        return f.read()


# ---- facts read from the C++ sources -------------------------------------------------------------

def atlas_cells():
    """[(name, column, row)] of src/navigation/atlas.h, in its order."""
    cells = re.findall(r'\{"([A-Z0-9_]+)", (\d+), (\d+)\}', source("src/navigation/atlas.h"))
    if len(cells) < 100:
        raise SystemExit("src/navigation/atlas.h: the cell table no longer reads as {\"NAME\", column, row}")
    return [(n, int(c), int(r)) for n, c, r in cells]


def atlas_geometry():
    """(cell width, [row y]) of src/navigation/atlas.h: cell (c, r) lies at (width * c, -row_y[r])."""
    text = source("src/navigation/atlas.h")
    rows = re.search(r"kRowY\{([^}]*)\}", text)
    width = re.search(r"kCellWidth = (\d+)", text)
    if not rows or not width:
        raise SystemExit("src/navigation/atlas.h: kRowY or kCellWidth not found")
    return int(width.group(1)), [int(v) for v in rows.group(1).split(",")]


def cell_pos(view):
    """The position of a view's cell inside the atlas object `move`."""
    width, rows = atlas_geometry()
    for name, col, row in atlas_cells():
        if name == view:
            return [width * col, -rows[row]]
    raise KeyError(view)


def hotspot_ops():
    """The operations of the hotspot table (kHotspots in src/navigation/navigation_ops.cpp), in
    declaration order."""
    text = source("src/navigation/navigation_ops.cpp")
    table = re.search(r"constexpr std::array kHotspots\{(.*?)\n\};", text, re.S)
    ops = re.findall(r'Hotspot\{\s*"(\w+)"', table.group(1)) if table else []
    if not ops:
        raise SystemExit("src/navigation/navigation_ops.cpp: no Hotspot{\"Op\", ...} rows in kHotspots")
    return ops


def targets(name, file):
    """The last brace list of the constexpr row `name` in src/FILE: the target entries of a
    puzzle (kChange1 in puzzles/dials.cpp: {2, 3, 1}), which the art's clues draw."""
    m = re.search(r"constexpr [\w:<>, ]+ %s\{(.*)\};" % re.escape(name), source("src/" + file))
    lists = re.findall(r"\{([\d,\s]+)\}", "{" + m.group(1) + "}") if m else []
    if not lists:
        raise SystemExit("src/%s: no row %s{..., {targets}}" % (file, name))
    return [int(v) for v in lists[-1].split(",")]


def doll_order():
    """The items whose dolls the stands must hold for lock 15, stand 1 first: kDollsInPlace of
    src/sequences/sequence_ops.cpp (Kokesi_In values) through kDolls of src/inventory/item_use.cpp
    (the bar slot, and so the item, each value stands for)."""
    m = re.search(r"constexpr DollSlot kDolls\[\] = \{(.*)\};", source("src/inventory/item_use.cpp"))
    slot_of = {int(v): int(s) for s, v in re.findall(r"\{(\d+), (\d+)\}", m.group(1))} if m else {}
    values = targets("kDollsInPlace", "sequences/sequence_ops.cpp")
    if not all(v in slot_of for v in values):
        raise SystemExit("src/inventory/item_use.cpp: kDolls[] = {{slot, value}, ...} not found")
    return [slot_of[v] for v in values]


def solution(name, file):
    """The taps that solve the press sequence `name` of src/FILE (a transition table
    `constexpr board::Transition<N> name[] = {{before, {after per tap}}, ...}`): from 0, each time
    the first tap (1 …) that counts on by one. kButton2 in puzzles/sequences.cpp: [1, 1, 2, 3, 1, 3]."""
    m = re.search(r"constexpr [\w:]*Transition<\d+> %s\[\] = \{(.*?)\n\};" % re.escape(name),
                  source("src/" + file), re.S)
    rows = {int(b): [int(v) for v in a.split(",")]
            for b, a in re.findall(r"\{(\d+),\s*\{([\d,\s]+)\}\}", m.group(1))} if m else {}
    taps, state = [], 0
    while state + 1 in rows.get(state, []):
        taps.append(rows[state].index(state + 1) + 1)
        state += 1
    if not taps:
        raise SystemExit("src/%s: no transition table %s[] = {{0, {...}}, ...}" % (file, name))
    return taps


# ---- facts of the scene data written here once ---------------------------------------------------

COLOURS = 6  # each colour tile steps through six colours: red, orange, yellow, green, blue, purple


def tile_colours(k):
    """The colour numbers of colour tile k's own list (k from 0): tile k starts at colour k, so
    neighbouring tiles cycle through different colours. tools/gen_puzzles.py writes the lists;
    the crane box's clue reads them."""
    return [(k + i) % COLOURS for i in range(COLOURS)]


# ---- writers ---------------------------------------------------------------------------------------

def note(program, edit):
    """The line every generated file carries."""
    return "Generated by %s (run tools/regen.sh); edit %s instead" % (program, edit)


def _ints(v):
    """Whole floats as integers, so that a place computed as 30.0 is written 30 on every run."""
    if isinstance(v, float) and v.is_integer():
        return int(v)
    if isinstance(v, list):
        return [_ints(x) for x in v]
    if isinstance(v, dict):
        return {k: _ints(x) for k, x in v.items()}
    return v


def write_text(rel, text):
    full = path(rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def write_json(rel, doc, compact=False, sort_keys=False):
    """Writes doc as JSON: indented by one, or with compact, one top-level object a line."""
    doc = _ints(doc)
    if compact:
        head = ",\n".join(' %s: %s' % (json.dumps(k), json.dumps(v)) for k, v in doc.items() if k != "objects")
        text = "{\n%s,\n \"objects\": [\n%s\n ]\n}\n" % (
            head, ",\n".join("  " + json.dumps(o) for o in doc["objects"]))
    else:
        text = json.dumps(doc, indent=1, sort_keys=sort_keys) + "\n"
    write_text(rel, text)


def scene_doc(program, edit, what, objects):
    """A scene fragment: its comment names the program, what to edit instead, and what it holds."""
    return {"comment": note(program, edit) + ". " + what, "objects": objects}


def svg_with_note(svg, program, edit):
    """The SVG text with an XML comment after its opening tag naming its program."""
    end = svg.index(">") + 1
    return svg[:end] + "\n<!-- %s -->" % note(program, edit).replace("--", "-") + svg[end:]


def clear(rel_dir):
    """Removes a folder of generated files, so a picture no longer drawn leaves no file behind."""
    shutil.rmtree(path(rel_dir), ignore_errors=True)


def load_json(rel):
    with open(path(rel), encoding="utf-8") as f:
        return json.load(f)
