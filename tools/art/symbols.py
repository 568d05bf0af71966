"""The symbols that dials carry and that the clues repeat: one drawing per name, so a dial face
and the clue that names it always look alike."""
import math

import gen_common as G

# Seven-segment digits: segments a b c d e f g.
_SEG = {0: "abcdef", 1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd", 6: "afgedc",
        7: "abc", 8: "abcdefg", 9: "abcfgd"}


def digit(c, n, cx, cy, h, on="lamp_on", off=None):
    w, t = h * 0.55, h * 0.14
    x0, y0 = cx - w / 2, cy - h / 2
    seg = {
        "a": (x0 + t, y0, w - 2 * t, t), "g": (x0 + t, cy - t / 2, w - 2 * t, t),
        "d": (x0 + t, y0 + h - t, w - 2 * t, t),
        "f": (x0, y0 + t, t, h / 2 - 1.5 * t), "b": (x0 + w - t, y0 + t, t, h / 2 - 1.5 * t),
        "e": (x0, cy + t / 2, t, h / 2 - 1.5 * t), "c": (x0 + w - t, cy + t / 2, t, h / 2 - 1.5 * t),
    }
    for k, (x, y, ww, hh) in seg.items():
        if k in _SEG[n]:
            c.rect(x, y, ww, hh, on, stroke=None, r=t / 3)
        elif off:
            c.rect(x, y, ww, hh, off, stroke=None, r=t / 3)


def dots(c, n, cx, cy, r, fill="ink"):
    """n dots (1 … 6) in the arrangement of a die."""
    d = r * 0.55
    pos = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
           4: [(-1, -1), (1, -1), (-1, 1), (1, 1)], 5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
           6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}[n]
    for dx, dy in pos:
        c.circle(cx + dx * d, cy + dy * d, r * 0.2, fill, stroke=None)


def symbol(c, name, cx, cy, r, fill="ink", sw=3):
    """Draw symbol `name` centred at (cx, cy) inside a circle of radius r."""
    if name == "blank":
        # a dial's blank face: nothing on it but the pin it turns on
        c.circle(cx, cy, r * 0.12, "ink", stroke=None)
    elif name == "circle":
        c.circle(cx, cy, r * 0.62, fill, sw=sw)
    elif name == "triangle":
        c.ngon(cx, cy + r * 0.12, r * 0.75, 3, fill, sw=sw)
    elif name == "square":
        c.crect(cx, cy, r * 1.1, r * 1.1, fill, sw=sw)
    elif name == "star":
        c.star(cx, cy, r * 0.8, 5, 0.45, fill, sw=sw)
    elif name == "diamond":
        c.poly([(cx, cy - r * 0.8), (cx + r * 0.6, cy), (cx, cy + r * 0.8), (cx - r * 0.6, cy)], fill, sw=sw)
    elif name == "cross":
        t = r * 0.28
        c.poly([(cx - t, cy - r * 0.75), (cx + t, cy - r * 0.75), (cx + t, cy - t), (cx + r * 0.75, cy - t),
                (cx + r * 0.75, cy + t), (cx + t, cy + t), (cx + t, cy + r * 0.75), (cx - t, cy + r * 0.75),
                (cx - t, cy + t), (cx - r * 0.75, cy + t), (cx - r * 0.75, cy - t), (cx - t, cy - t)], fill, sw=sw)
    elif name == "crescent":
        c.path("M %s %s A %s %s 0 1 0 %s %s A %s %s 0 1 1 %s %s Z" % (
            cx + r * 0.2, cy - r * 0.72, r * 0.75, r * 0.75, cx + r * 0.2, cy + r * 0.72,
            r * 0.58, r * 0.58, cx + r * 0.2, cy - r * 0.72), fill, sw=sw)
    elif name == "wave":
        for dy in (-r * 0.25, r * 0.25):
            y = cy + dy
            d = "M %s %s" % (cx - r * 0.8, y)
            for i in range(4):
                x1 = cx - r * 0.8 + (i + 0.5) * r * 0.4
                x2 = cx - r * 0.8 + (i + 1) * r * 0.4
                d += " Q %s %s %s %s" % (x1, y + (-1 if i % 2 == 0 else 1) * r * 0.35, x2, y)
            c.path(d, None, fill, sw=max(sw, r * 0.16))
    elif name == "mountain":
        c.poly([(cx - r * 0.8, cy + r * 0.55), (cx - r * 0.25, cy - r * 0.6), (cx + r * 0.05, cy - r * 0.1),
                (cx + r * 0.3, cy - r * 0.4), (cx + r * 0.8, cy + r * 0.55)], fill, sw=sw)
    elif name == "flower":
        for i in range(5):
            a = math.radians(-90 + i * 72)
            c.circle(cx + r * 0.38 * math.cos(a), cy + r * 0.38 * math.sin(a), r * 0.3, fill, sw=sw)
        c.circle(cx, cy, r * 0.2, "yellow", sw=sw)
    elif name == "moon":
        c.circle(cx, cy, r * 0.62, fill, sw=sw)
        c.circle(cx - r * 0.2, cy - r * 0.15, r * 0.12, None, sw=sw * 0.7)
        c.circle(cx + r * 0.2, cy + r * 0.2, r * 0.09, None, sw=sw * 0.7)
    elif name == "sun":
        for i in range(8):
            a = math.radians(i * 45)
            c.line(cx + r * 0.5 * math.cos(a), cy + r * 0.5 * math.sin(a),
                   cx + r * 0.85 * math.cos(a), cy + r * 0.85 * math.sin(a), fill, sw=max(sw, r * 0.12))
        c.circle(cx, cy, r * 0.4, fill, sw=sw)
    elif name == "cloud":
        c.path("M %s %s a %s %s 0 0 1 %s %s a %s %s 0 0 1 %s %s a %s %s 0 0 1 %s %s Z" % (
            cx - r * 0.75, cy + r * 0.3, r * 0.3, r * 0.3, r * 0.35, -r * 0.45,
            r * 0.4, r * 0.4, r * 0.7, 0, r * 0.35, r * 0.35, r * 0.45, r * 0.45), fill, sw=sw)
    elif name == "crane":
        c.poly([(cx - r * 0.8, cy - r * 0.2), (cx, cy + r * 0.2), (cx + r * 0.8, cy - r * 0.2), (cx + r * 0.3, cy + r * 0.5),
                (cx - r * 0.3, cy + r * 0.5)], fill, sw=sw)
        c.poly([(cx, cy + r * 0.2), (cx - r * 0.3, cy - r * 0.8), (cx - r * 0.1, cy + r * 0.1)], fill, sw=sw)
    elif name.startswith("digit"):
        digit(c, int(name[5:]), cx, cy, r * 1.4, on=fill)
    elif name.startswith("dots"):
        dots(c, int(name[4:]), cx, cy, r, fill)
    else:
        raise KeyError(name)


# The faces of every dial puzzle, in list order; the clue of each lock draws its target faces.
DIAL_FACES = {
    "change1": ["blank", "triangle", "square", "star", "diamond", "cross"],
    "change2": ["wave", "mountain", "flower", "moon", "sun", "star"],
    "change3": ["blank", "diamond", "cross", "triangle", "square", "star"],
    "change5": ["sun", "moon", "star", "cloud", "wave", "mountain"],
    "change6": ["crescent", "wave", "cross", "star"],
    "change7": ["digit0", "digit1", "digit2", "digit3", "digit4", "digit5"],
}
# The target entries of each dial puzzle, from the dial table of src/puzzles/dials.cpp.
DIAL_TARGETS = {p: G.targets("k" + p.capitalize(), "puzzles/dials.cpp") for p in DIAL_FACES}
DIAL_COLOURS = {"change1": "gold", "change2": "stone_light", "change3": "paper", "change5": "stone_light",
                "change6": "shoji_glow", "change7": "black"}
SYMBOL_INK = {"change1": "lacquer", "change2": "indigo", "change3": "cushion", "change5": "ink",
              "change6": "red", "change7": "lamp_on"}


def target_symbols(puzzle):
    return [DIAL_FACES[puzzle][i] for i in DIAL_TARGETS[puzzle]]
