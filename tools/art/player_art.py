#!/usr/bin/env python3
"""The pictures of the player's aids, in the game's style: the hint and settings controls beside
the bar, their panels and rows, the ripple of a tap. Text is never drawn here: the labels are text
pictures (tools/gen_text.py) laid over these.

    python3 tools/art/player_art.py      # writes data/pictures/art/player/
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import gen_common as G  # noqa: E402
from svgkit import Canvas  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                   "data", "pictures", "art", "player")


def button(w, h, fill="wood_dark"):
    c = Canvas(w, h)
    c.rect(3, 3, w - 6, h - 6, fill, sw=3, r=18)
    c.rect(10, 10, w - 20, h - 20, None, stroke="gold_dark", sw=2, r=13)
    return c


def lantern(c, cx, cy, s):
    """A small paper lantern: the hint control's mark."""
    c.line(cx, cy - 22 * s, cx, cy - 16 * s, sw=3)
    c.ellipse(cx, cy, 13 * s, 17 * s, "lamp_on", sw=2.5)
    c.line(cx - 12 * s, cy - 5 * s, cx + 12 * s, cy - 5 * s, stroke="gold_dark", sw=1.5)
    c.line(cx - 12 * s, cy + 5 * s, cx + 12 * s, cy + 5 * s, stroke="gold_dark", sw=1.5)
    c.crect(cx, cy - 17 * s, 12 * s, 5 * s, "black", sw=1.5)
    c.crect(cx, cy + 17 * s, 12 * s, 5 * s, "black", sw=1.5)


def gear(c, cx, cy, r):
    pts = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        rr = r if i % 2 == 0 else r * 0.78
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.poly(pts, "gold", sw=2)
    c.circle(cx, cy, r * 0.38, "wood_dark", sw=2)


def main():
    os.makedirs(OUT, exist_ok=True)
    pics = {}
    b = button(220, 84)
    lantern(b, 36, 42, 1.1)
    pics["hint_button"] = b
    b = button(220, 84)
    gear(b, 36, 42, 20)
    pics["settings_button"] = b
    b = button(200, 64, "lacquer")
    pics["more"] = b
    b = button(200, 64)
    pics["close"] = b
    # The panels: dark wood, a gold inner line, a paper band for the title. The larger text sizes
    # have their own (the scenes' TextSizeLayout): the title line stays under the larger title.
    panels = {"hint_panel": (620, 440, 84), "settings_panel": (620, 720, 84),
              "hint_panel_130": (700, 510, 96), "hint_panel_160": (700, 640, 104),
              "settings_panel_130": (680, 992, 104), "settings_panel_160": (700, 1066, 116)}
    for name, (w, h, line) in panels.items():
        c = Canvas(w, h)
        c.rect(2, 2, w - 4, h - 4, "wood_dark", sw=4, r=22)
        c.rect(16, 16, w - 32, h - 32, None, stroke="gold_dark", sw=3, r=15)
        c.line(40, line, w - 40, line, stroke="gold_dark", sw=2)
        pics[name] = c
    # A settings row, its value's plate at the right end: at 100 %, 130 % and 160 % text.
    for name, (w, h, vx, vw, vh) in {"row": (560, 72, 470, 150, 52), "row_130": (620, 80, 511, 180, 58),
                                     "row_160": (660, 88, 533, 220, 68)}.items():
        c = Canvas(w, h)
        c.rect(2, 2, w - 4, h - 4, "wood", sw=2.5, r=12)
        c.crect(vx, h / 2, vw, vh, "wood_dark", stroke="gold_dark", sw=2, r=10)
        pics[name] = c
    # The band above the item close-up that carries the item's name and description.
    for name, (w, h, inset) in {"caption_band": (500, 140, 12), "caption_band_130": (660, 166, 8),
                                "caption_band_160": (700, 188, 6)}.items():
        c = Canvas(w, h)
        c.rect(2, 2, w - 4, h - 4, "wood_dark", sw=3, r=16)
        c.rect(inset, inset, w - 2 * inset, h - 2 * inset, None, stroke="gold_dark", sw=2, r=16 - (12 - inset) // 2 - 5)
        pics[name] = c
    # The ripple of a tap, drawn by the window where the tap lands and faded out by it.
    c = Canvas(120, 120)
    c.circle(60, 60, 52, None, stroke="ink", sw=9, extra='opacity="0.55"')
    c.circle(60, 60, 52, None, stroke="paper", sw=4)
    c.circle(60, 60, 38, None, stroke="gold", sw=3, extra='opacity="0.8"')
    pics["ripple"] = c
    # A tap the rules answer with nothing: a dark stone disc crossed by a pale bar, shaken sideways
    # over the place; neither gold nor a ring, so it is never taken for the ripple.
    c = Canvas(120, 120)
    c.circle(60, 60, 50, "stone_dark", stroke="ink", sw=6, extra='opacity="0.85"')
    c.line(30, 90, 90, 30, stroke="paper", sw=12)
    pics["nothing"] = c
    # A lock's OK once the code it confirms is right: a warm lamp-light ring around the plate.
    c = Canvas(120, 88)
    c.rect(4, 4, 112, 80, None, stroke="lamp_on", sw=8, r=18, extra='opacity="0.9"')
    c.rect(9, 9, 102, 70, None, stroke="gold", sw=3, r=14)
    c.rect(12, 12, 96, 64, "lamp_on", stroke=None, r=12, extra='opacity="0.3"')
    pics["ok_lit"] = c
    for name, c in pics.items():
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(G.svg_with_note(c.svg(), "tools/art/player_art.py", "tools/art/player_art.py"))
    print("player_art: %d pictures" % len(pics))


if __name__ == "__main__":
    main()
