"""The lock close-ups: the housing of each puzzle with its sockets, and where its controls sit.
The moving parts (dial faces, switches, lamps, tiles, pressed buttons) are separate pictures that
the puzzle controls draw on top; the housing only shows sockets, unlit lamps and fixed marks."""
from svgkit import P
from symbols import symbol, dots, DIAL_FACES
import things as T


def row_x(n, spacing, cx=350):
    return [cx - spacing * (n - 1) / 2 + spacing * i for i in range(n)]


def dials(c, puzzle, ops, trim="gold", y=260, r=56, spacing=140):
    n = len(ops)
    spacing = min(spacing, 560 / n)
    r = min(r, spacing / 2 - 12)
    for x, op in zip(row_x(n, spacing), ops):
        T.dial_socket(c, x, y, r, trim)
        c.mark(op, x, y, 2 * r, 2 * r)
    return r


def switches(c, ops, ok_op, trim="brass"):
    for i, op in enumerate(ops):
        x = 250 + (i % 3) * 100
        y = 150 + (i // 3) * 110
        c.crect(x, y, 74, 96, "black", sw=3, r=8)
        c.crect(x, y, 30, 70, "iron", sw=2, r=6)
        c.mark(op, x, y, 74, 96)
    c.circle(560, 260, 44, trim, sw=3)
    c.circle(560, 260, 32, "red", sw=2)  # under the OK button, whose label says OK
    c.mark(ok_op, 560, 260, 88, 88)


def lamps(c, ops):
    for i, op in enumerate(ops):
        x = 185 + (i % 4) * 110
        y = 180 + (i // 4) * 140
        c.circle(x, y, 44, "brass", sw=3)
        c.circle(x, y, 34, "lamp_off", sw=2)
        c.mark(op, x, y, 88, 88)


def tiles(c, ops, y=250):
    xs = row_x(len(ops), 150)
    for x, op in zip(xs, ops):
        c.crect(x, y, 124, 124, "black", sw=3, r=10)
        c.crect(x, y, 104, 104, "stone_dark", sw=2, r=6)
        c.mark(op, x, y, 104, 104)


def tika_buttons(c, ops, marks, y=250, r=46):
    """Round push buttons with a fixed mark beside each; the pressed look is drawn on top."""
    xs = row_x(len(ops), min(150, 560 / len(ops)))
    for x, op, m in zip(xs, ops, marks):
        c.circle(x, y, r + 8, "brass", sw=3)
        c.circle(x, y, r, "paper", sw=3)
        m(c, x, y, r)
        c.mark(op, x, y, 2 * r, 2 * r)


def button_panel(c, key, ops, y=260, s=1.0):
    """The panel picture of a Button sequence covers this rectangle; each button is a tap control."""
    n = len(ops)
    w = 150 * n + 40
    c.crect(350, y, w * s, 180 * s, "black", sw=3, r=14)
    c.mark(key, 350, y, w * s, 180 * s)
    for x, op in zip(row_x(n, 150 * s), ops):
        c.mark(op, x, y, 110 * s, 110 * s)


def housing_view(c, body, trim, emblem, open_op, draw):
    T.housing(c, body, trim, emblem)
    draw(c)
    T.open_latch(c, 350, 480, trim)
    c.mark(open_op, 350, 480, 170, 76)


# Every lock: the closed close-up and the opened one share the look of the box; the puzzle view
# (…PASSUP, or the closed view itself where a lock has none) shows the housing.
def closed_box(c, bg, body, trim, emblem, up_op, w=380, h=260, x=350, y=330):
    T.close_bg(c, bg)
    with c.at(x, y):
        T.chest(c, w, h, body, trim, emblem)
    c.mark(up_op, x, y + h * 0.12, max(w * 0.34, 110), max(h * 0.42, 90))


def open_box(c, bg, body, trim, w=380, h=260, x=350, y=340):
    T.close_bg(c, bg)
    with c.at(x, y):
        T.chest_open(c, w, h, body, trim)
