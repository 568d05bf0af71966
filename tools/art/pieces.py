"""Everything that is not a view: items, puzzle parts, the screen's fixed parts, the title scene,
the ending. Each entry is (picture id under data/pictures/, width, height, draw function)."""
import math

import gen_common as G
from svgkit import Canvas, P, TILE_COLOURS
from symbols import symbol, dots, digit, DIAL_FACES, DIAL_COLOURS, SYMBOL_INK, target_symbols
import things as T
from colour_marks import colour_mark  # noqa: E402
import views_room as VR  # noqa: E402

PIECES = []


def piece(pid, w, h):
    def reg(fn):
        PIECES.append((pid, w, h, fn))
        return fn
    return reg


def add(pid, w, h, fn):
    PIECES.append((pid, w, h, fn))


# ---- items: drawn in a 100 × 100 box ---------------------------------------------------------------

STEEL = "#c9ced6"      # a polished blade, lighter than any iron part
GLASS = "#d6eaf2"      # a fuse's glass tube


def knife(c):
    """A short kitchen blade: a broad pointed steel blade, a brass collar, a wooden handle with
    carved rings; drawn on a slant so it reads as a knife, not a screwdriver's shaft."""
    ca, sa = math.cos(math.radians(-24)), math.sin(math.radians(-24))

    def r(x, y):  # the slant, about the middle of the box
        return (50 + (x - 50) * ca - (y - 50) * sa, 50 + (x - 50) * sa + (y - 50) * ca)

    def pt(x, y):
        return "%.2f %.2f" % r(x, y)

    def box(x, y, w, h):
        return [r(x, y), r(x + w, y), r(x + w, y + h), r(x, y + h)]

    c.path("M %s L %s Q %s %s Q %s %s Z" % (pt(60, 40), pt(22, 40), pt(10, 42), pt(4, 52),
                                            pt(30, 60), pt(60, 58)), STEEL, sw=2.5)
    c.line(*r(14, 49), *r(60, 50), "iron_light", sw=1.5)
    c.poly(box(58, 37, 7, 24), "brass", sw=2)
    c.poly(box(64, 40, 32, 18), "wood_light", sw=2.5)
    for x in (72, 80, 88):
        c.line(*r(x, 41), *r(x - 3, 57), "wood_dark", sw=2)


def door_handle(c, tassel=False):
    """A brass pull: a grip bar on a neck and a round foot, and under it the square peg that goes
    into a socket."""
    c.rect(18, 16, 64, 14, "brass", sw=2.5, r=7)
    c.rect(44, 30, 12, 20, "brass", sw=2.5)
    c.ellipse(50, 52, 22, 7, "gold_dark", sw=2.5)
    c.rect(42, 58, 16, 28, "gold_dark", sw=2.5)
    c.line(42, 72, 58, 72, "ink", sw=1.5)
    if tassel:
        c.path("M 80 24 Q 90 34 86 48", None, "red", sw=3)
        c.path("M 86 46 l -7 20 l 14 0 Z", "red", sw=2)
        c.circle(86, 46, 4, "red", sw=1.5)


def fuse_art(c, band=False):
    """A glass cartridge fuse: a clear tube with its wire, brass caps at both ends."""
    c.rect(22, 36, 56, 28, GLASS, sw=2.5, r=4)
    c.path("M 26 50 L 36 44 L 46 56 L 56 44 L 66 56 L 74 50", None, "iron", sw=2)
    c.line(28, 40, 72, 40, "white", sw=2.5)
    if band:
        c.rect(42, 36, 16, 28, "blue", sw=2)
    c.rect(8, 32, 16, 36, "brass", sw=2.5, r=3)
    c.rect(76, 32, 16, 36, "brass", sw=2.5, r=3)


def item_art(c, n):
    if n == 1:
        knife(c)
    elif n == 2:
        with c.at(50, 90, 0.6):
            T.fan_closed(c, 130)
    elif n in (3, 4, 5):
        body, h = T.DOLLS[n]
        with c.at(50, 94):
            T.kokeshi(c, h * 0.65, body)
    elif n == 6:
        c.rect(14, 44, 40, 16, "yellow", sw=2.5, r=6)
        c.rect(54, 49, 36, 6, "iron_light", sw=2)
        c.poly([(90, 47), (96, 52), (90, 57)], "iron_light", sw=2)
    elif n == 7:
        c.crect(50, 52, 64, 42, "lacquer", sw=2.5, r=3)
        c.crect(50, 52, 40, 20, "white", sw=1.5)
        c.circle(50, 52, 6, "red", stroke=None)
        c.line(74, 20, 84, 30, "wood_pale", sw=4)
        c.circle(73, 19, 4, "red", stroke=None)
    elif n in (8, 9, 17):
        colour = {8: "red", 9: "blue", 17: "green"}[n]
        c.circle(50, 52, 30, colour, sw=3)
        c.circle(40, 42, 8, "white", stroke=None, extra='opacity="0.6"')
    elif n in (10, 13):
        door_handle(c, tassel=n == 13)
    elif n == 11:
        c.line(20, 20, 62, 58, "wood_pale", sw=6)
        c.rect(56, 52, 32, 32, "wood_light", sw=2.5, r=4)
        c.ellipse(72, 54, 16, 5, "wood_dark", sw=2)
    elif n == 12:
        # an iron key with a red cord through its bow
        c.path("M 28 36 Q 14 20 24 12 Q 36 8 34 30", None, "red", sw=3)
        c.circle(28, 50, 16, "iron_light", sw=3)
        c.circle(28, 50, 6, "paper", sw=2)
        c.rect(42, 46, 44, 8, "iron_light", sw=2.5)
        c.rect(70, 54, 6, 12, "iron_light", sw=2)
        c.rect(80, 54, 6, 10, "iron_light", sw=2)
    elif n == 14:
        c.poly([(16, 30), (84, 24), (86, 70), (14, 78)], "blue", sw=2.5)
        for i in range(4):
            c.line(20 + i * 18, 30, 22 + i * 18, 76, "white", sw=2)
    elif n == 15:
        c.path("M 44 14 Q 18 60 28 88 L 72 88 Q 82 60 56 14 Z", "white", sw=2.5)
        c.rect(42, 8, 16, 10, "indigo", sw=2)
        c.circle(50, 60, 9, "indigo", stroke=None)
    elif n == 16:
        c.ellipse(50, 70, 36, 16, "white", sw=2.5)
        c.ellipse(50, 50, 26, 14, "white", sw=2.5)
        c.circle(50, 34, 9, "orange", sw=2)
        c.line(50, 25, 56, 20, "green", sw=3)
    elif n == 18:
        c.rect(46, 34, 10, 58, "wood_pale", sw=2.5, r=3)
        c.rect(22, 14, 58, 24, "iron", sw=2.5, r=4)
    elif n == 19:
        c.rect(18, 28, 64, 12, "wood_light", sw=2.5)
        c.line(26, 40, 74, 88, "wood", sw=6)
        c.line(74, 40, 26, 88, "wood", sw=6)
    elif n == 20:
        for i, x in enumerate((30, 50, 70)):
            c.rect(x - 7, 16 + i * 4, 14, 6, "iron_light", sw=2)
            c.poly([(x - 3, 22 + i * 4), (x + 3, 22 + i * 4), (x, 84)], "iron_light", sw=2)
    elif n == 21:
        c.poly([(10, 40), (90, 30), (92, 58), (12, 68)], "wood_pale", sw=2.5)
        c.line(20, 50, 80, 42, "wood", sw=1.5)
    elif n in (22, 23):
        fuse_art(c, band=n == 23)
    elif n == 24:
        c.path("M 30 26 L 70 26 L 74 86 L 26 86 Z", "red", sw=2.5)
        c.rect(34, 40, 32, 30, "gold", sw=1.5)
        # the cord it hangs on, tied in a loop above the bag
        c.path("M 44 26 Q 30 2 50 4 Q 70 2 56 26", None, "red", sw=3)
    elif n == 25:
        c.path("M 50 84 L 16 40 Q 50 0 84 40 Z", "#f0c8b0", sw=2.5)
        for x in (30, 42, 58, 70):
            c.line(50, 84, x, 26, "#c8907a", sw=1.5)
    elif n == 26:
        c.poly([(50, 90), (16, 46), (84, 46)], "red", sw=2.5)
        c.ellipse(50, 46, 34, 10, "yellow", sw=2.5)
        c.rect(46, 18, 8, 26, "wood", sw=2)
    elif n == 27:
        c.ellipse(50, 56, 34, 36, "red", sw=2.5)
        c.ellipse(50, 46, 18, 16, "white", sw=2)
        # one eye painted in, the other still blank
        c.circle(43, 46, 4, "ink", stroke=None)
        c.circle(57, 46, 4, None, "ink", sw=1.5)
    elif n == 28:
        c.circle(50, 56, 28, "gold", sw=2.5)
        c.line(30, 62, 70, 62, "gold_dark", sw=3)
        c.circle(50, 74, 4, "ink", stroke=None)
        c.circle(50, 24, 6, None, "red", sw=3)
    elif n == 29:
        # unglazed fired clay
        # a tall yunomi on its foot ring, its rim a lighter band
        c.rect(38, 78, 24, 8, "#8a4e32", sw=2, r=2)
        c.path("M 30 24 L 70 24 L 66 80 L 34 80 Z", "#b06a46", sw=2.5)
        c.rect(30, 24, 40, 8, "#c88a62", sw=2)
        c.ellipse(50, 24, 20, 4, "#6a3a24", sw=2)
    elif n == 30:
        with c.at(50, 80, 0.6):
            T.crane(c, 1.0, "blue")


ITEM_NAMES = {1: "small knife", 2: "folding fan", 3: "red doll", 4: "blue doll", 5: "green doll",
              6: "screwdriver", 7: "matches", 8: "red bead", 9: "blue bead", 10: "brass handle",
              11: "ladle", 12: "key", 13: "brass handle with a tassel", 14: "cloth", 15: "sake bottle",
              16: "rice cake", 17: "green bead", 18: "hammer", 19: "folding stool", 20: "nails",
              21: "plank", 22: "fuse", 23: "fuse with a blue band", 24: "charm", 25: "shell",
              26: "spinning top", 27: "daruma", 28: "bell", 29: "teacup", 30: "paper crane"}


def item_icon(n):
    def draw(c):
        c.rect(2, 2, 60, 60, "paper", sw=2, r=8)
        with c.at(0, 0, 0.64):
            item_art(c, n)
    return draw


for _n in range(1, 31):
    add("art/items/item%d" % _n, 64, 64, item_icon(_n))
    add("art/items/lying/item%d" % _n, 100, 100, (lambda n: lambda c: item_art(c, n))(_n))


# the ladle's slot once it has been filled, as its close-up (entry 37) draws it
@piece("art/items/item11_water", 64, 64)
def ladle_watered_icon(c):
    item_icon(11)(c)
    with c.at(0, 0, 0.64):
        c.ellipse(72, 54, 13, 4, "water_light", sw=2)


@piece("art/items/empty", 64, 64)
def empty_slot(c):
    c.rect(2, 2, 60, 60, "#4a3a2c", sw=2, r=8)
    c.rect(8, 8, 48, 48, None, "#6a5640", sw=1.5, r=6)


@piece("art/items/cover", 64, 64)
def cover(c):
    c.rect(2, 2, 60, 60, "#1e1812", stroke=None, r=8, extra='opacity="0.72"')
    c.path("M 18 34 L 28 46 L 48 20", None, "gold", sw=5)


def about(n):
    def draw(c):
        c.rect(0, 0, 400, 400, "paper", sw=4, r=16)
        c.rect(14, 14, 372, 372, None, "paper_shade", sw=3, r=12)
        if n == 37:
            with c.at(30, 30, 3.4):
                item_art(c, 11)
            c.ellipse(30 + 72 * 3.4, 30 + 54 * 3.4, 13 * 3.4, 4 * 3.4, "water_light", sw=2)
        elif n == 38:
            # the back of the knife's handle: three marks for the iron safe
            c.rect(40, 150, 320, 100, "wood_light", sw=4, r=14)
            for i, s in enumerate(target_symbols("change2")):
                symbol(c, s, 110 + i * 90, 200, 34, "wood_dark", sw=3)
            for i in range(3):
                dots(c, i + 1, 110 + i * 90, 280, 22, "ink")
        elif n == 39:
            # the fan opened, all of it inside the frame
            with c.at(200, 300):
                T.fan_open(c, 196, marks=G.solution("kTika3", "puzzles/sequences.cpp"))
        elif 1 <= n <= 30:
            with c.at(40, 40, 3.2):
                item_art(c, n)
    return draw


for _n in list(range(1, 31)) + [37, 38, 39]:
    add("art/about/about%d" % _n, 400, 400, about(_n))


def about_blank(c):
    c.rect(0, 0, 400, 400, "paper", sw=4, r=16)


# entry 0 of the close-up list (no item); entries 31 to 36 are empty
add("art/about/about0", 400, 400, about_blank)


# ---- puzzle parts ----------------------------------------------------------------------------------

def dial(puzzle, i, r=56):
    def draw(c):
        with c.at(r, r):
            T.dial_face(c, DIAL_FACES[puzzle], i, DIAL_COLOURS[puzzle], SYMBOL_INK[puzzle], r - 2)
    return draw


for _p, _faces in DIAL_FACES.items():
    _r = {"change3": 48}.get(_p, 56)
    for _i in range(len(_faces)):
        add("art/parts/%s_%d" % (_p, _i), 2 * _r, 2 * _r, dial(_p, _i, _r))


@piece("art/parts/switch_up", 74, 96)
def switch_up(c):
    c.rect(22, 8, 30, 80, "iron", sw=2, r=6)
    c.rect(16, 8, 42, 40, "white", sw=3, r=8)


@piece("art/parts/switch_down", 74, 96)
def switch_down(c):
    c.rect(22, 8, 30, 80, "iron", sw=2, r=6)
    c.rect(16, 48, 42, 40, "black", sw=3, r=8)
    c.rect(22, 54, 30, 28, "iron_light", sw=1.5, r=6)


@piece("art/parts/lamp_on", 88, 88)
def lamp_on(c):
    c.circle(44, 44, 42, "lamp_on", extra='opacity="0.45"', stroke=None)
    c.circle(44, 44, 34, "lamp_on", sw=2)
    c.circle(36, 36, 10, "white", stroke=None, extra='opacity="0.7"')


@piece("art/parts/lamp_off", 88, 88)
def lamp_off(c):
    c.circle(44, 44, 34, "lamp_off", sw=2)


for _i, _c in enumerate(TILE_COLOURS):
    add("art/parts/tile_%s" % _c, 104, 104,
        (lambda colour: lambda c: (c.rect(3, 3, 98, 98, colour, sw=3, r=8),
                                   c.rect(12, 12, 40, 14, "white", stroke=None, r=6,
                                          extra='opacity="0.35"'),
                                   colour_mark(c, 52, 58, 24, colour)))(_c))


@piece("art/parts/cup_water", 74, 24)
def cup_water(c):
    c.ellipse(37, 12, 34, 10, "water_light", sw=1.5)
    c.ellipse(30, 9, 10, 3, "white", stroke=None, extra='opacity="0.6"')


@piece("art/parts/flame", 60, 84)
def flame_piece(c):
    with c.at(30, 82, 1.8):
        T.flame(c)


def stand(it):
    def draw(c):
        with c.at(60, 196, 1.3):
            T.doll_stand(c, it)
    return draw


for _it in (None, 3, 4, 5):
    add("art/parts/stand_%s" % (_it or "empty"), 120, 200, stand(_it))


def button_panel(n, pressed, marks):
    w = 150 * n + 40

    def draw(c):
        c.rect(2, 2, w - 4, 176, "black", sw=3, r=14)
        for i in range(n):
            x = 20 + 75 + 150 * i
            down = (i + 1 == pressed)
            c.circle(x, 90, 52, "iron_light", sw=3)
            c.circle(x, 90 + (6 if down else 0), 44, "#8a8a90" if down else "paper", sw=3)
            marks(c, i + 1, x, 90 + (6 if down else 0), 30)
    return w, draw


def b1_marks(c, k, x, y, r):
    c.circle(x, y, r * 0.8, "white" if k == 1 else "black", sw=2)


def b2_marks(c, k, x, y, r):
    T.flower_mark(c, k, x, y, r)


def b3_marks(c, k, x, y, r):
    dots(c, k, x, y, r, "ink")


for _name, _n, _marks in (("button1", 2, b1_marks), ("button2", 3, b2_marks), ("button3", 4, b3_marks)):
    for _p in range(_n + 1):
        _w, _fn = button_panel(_n, _p, _marks)
        add("art/parts/%s_%s" % (_name, "rest" if _p == 0 else _p), _w, 180, _fn)


# The marks of the presses entered so far (PressTrail): each key small, as its panel draws it.
def key_mark(mark):
    def draw(c):
        c.circle(22, 22, 20, "brass", sw=2)
        c.circle(22, 22, 16, "paper", sw=2)
        mark(c, 22, 22, 16)
    return draw


def tika2_mark(k):
    return lambda c, x, y, r: (c.circle(x, y, r * 0.7, T.TIKA2_COLOURS[k], sw=1.5),
                               colour_mark(c, x, y, r * 0.42, T.TIKA2_COLOURS[k], sw=1.2))


_KEY_MARKS = {
    "button1": [lambda c, x, y, r, k=k: b1_marks(c, k, x, y, r) for k in (1, 2)],
    "button2": [lambda c, x, y, r, k=k: b2_marks(c, k, x, y, r) for k in (1, 2, 3)],
    "tika1": [VR.coin_mark(True), VR.coin_mark(False)],
    "tika2": [tika2_mark(k) for k in range(4)],
    "tika3": [VR.dot_mark(n) for n in range(1, 6)],
}
for _n in (5, 6):
    add("art/parts/keys/trail_back%d" % _n, 50 * _n + 14, 54,
        (lambda w: lambda c: (c.rect(2, 2, w - 4, 50, "black", sw=3, r=12),
                              c.rect(7, 7, w - 14, 40, None, "iron_light", sw=1.5, r=9)))(50 * _n + 14))
for _name, _marks in _KEY_MARKS.items():
    for _k, _m in enumerate(_marks, 1):
        add("art/parts/keys/%s_%d" % (_name, _k), 44, 44, key_mark(_m))


def pressed(r):
    def draw(c):
        c.circle(r, r, r - 2, "#1e1812", stroke=None, extra='opacity="0.45"')
        c.circle(r, r, r - 6, None, "gold", sw=4)
    return draw


for _name, _r in (("tika1", 60), ("tika2", 50), ("tika3", 44), ("tika4", 46)):
    add("art/parts/%s_pressed" % _name, 2 * _r, 2 * _r, pressed(_r))


@piece("art/parts/change1_plate", 112, 112)
def change1_plate(c):
    """The fourth disc of the red chest, which no tap turns."""
    c.circle(56, 56, 54, "gold_dark", sw=3)
    c.circle(56, 56, 40, None, "gold", sw=3)
    symbol(c, "flower", 56, 56, 22, "lacquer", sw=2)


def ok_button(down):
    def draw(c):
        c.rect(3, 3, 90, 58, "gold", sw=3, r=12)
        c.rect(10, 10 + (4 if down else 0), 76, 44 - (4 if down else 0), "lacquer_dark" if down else "red",
               sw=2, r=9)
        c.text(48, 43 + (2 if down else 0), "OK", 26, "paper")  # taken out by plain_plates.py
    return draw


add("art/parts/ok_up", 96, 64, ok_button(False))
add("art/parts/ok_down", 96, 64, ok_button(True))


@piece("art/parts/reset", 100, 100)
def reset(c):
    c.rect(3, 3, 94, 94, "gold", sw=3, r=14)
    c.path("M 70 36 A 24 24 0 1 0 74 56", None, "lacquer", sw=7)
    c.poly([(62, 26), (80, 30), (70, 46)], "lacquer", sw=2)


@piece("art/parts/tika4_up", 92, 92)
def tika4_up(c):
    c.circle(46, 46, 44, "gold", sw=3)
    c.circle(46, 46, 34, "paper", sw=3)
    c.circle(46, 46, 10, "lacquer", stroke=None)


@piece("art/parts/omote", 100, 100)
def omote(c):
    c.rect(3, 3, 94, 94, "paper", sw=3, r=10)
    symbol(c, "sun", 50, 50, 30, "red", sw=3)


@piece("art/parts/ura", 100, 100)
def ura(c):
    c.rect(3, 3, 94, 94, "indigo", sw=3, r=10)
    symbol(c, "crescent", 50, 50, 30, "moon", sw=3)


@piece("art/moon", 110, 110)
def moon(c):
    c.circle(55, 55, 53, "moon", extra='opacity="0.35"', stroke=None)
    c.circle(55, 55, 44, "moon", sw=2)
    c.circle(42, 46, 9, "#e2d49c", stroke=None)
    c.circle(66, 66, 7, "#e2d49c", stroke=None)


def door(k):
    def draw(c):
        c.rect(0, 0, 220, 340, "#120c08", stroke=None)
        # two leaves sliding apart: step k of 5
        off = 110 * k / 5.0
        for sx, x0 in ((-1, 0), (1, 110)):
            x = x0 + sx * off
            c.rect(x + 2, 2, 108, 336, "wood", sw=3)
            for y in (60, 170, 280):
                c.line(x + 6, y, x + 106, y, "wood_dark", sw=3)
            c.circle(x + (96 if sx < 0 else 14), 170, 7, "brass", sw=2)
        if k > 0:
            c.rect(110 - off, 2, 2 * off, 336, "lamp_on", stroke=None, extra='opacity="0.5"')
    return draw


for _k in range(6):
    add("art/door/door%d" % _k, 220, 340, door(_k))


def book(k):
    """The book's ten pictures: 0 the closed cover, 1 … 9 spreads with a small drawing each."""
    def draw(c):
        if k == 0:
            c.rect(80, 10, 160, 200, "indigo", sw=3, r=6)
            c.rect(92, 22, 136, 176, None, "gold", sw=2, r=4)
            c.rect(140, 40, 40, 120, "paper", sw=2)
            return
        c.path("M 10 20 Q 80 8 160 24 Q 240 8 310 20 L 310 200 Q 240 188 160 204 Q 80 188 10 200 Z", "paper", sw=3)
        c.line(160, 24, 160, 204, "paper_shade", sw=3)
        drawings = ["crane", "moon", "mountain", "flower", "wave", "sun", "cloud", "star", "crescent"]
        symbol(c, drawings[k - 1], 85, 110, 40, "indigo", sw=2)
        for i in range(k):
            c.circle(200 + (i % 5) * 20, 90 + (i // 5) * 24, 6, "lacquer", stroke=None)
    return draw


for _k in range(10):
    add("art/book/page%d" % _k, 320, 220, book(_k))


def fade(k):
    def draw(c):
        c.rect(0, 0, 700, 600, "black", stroke=None, extra='opacity="%.3f"' % (k / 13.0))
    return draw


for _k in range(14):
    add("art/fade/fade%d" % _k, 700, 600, fade(_k))


# ---- the screen's fixed parts ------------------------------------------------------------------------

@piece("art/ui/screen", 720, 1280)
def screen(c):
    """Behind everything: dark wood above and below the view, a lighter band under the banner."""
    c.rect(0, 0, 720, 1280, "#2b1d14", stroke=None)
    for y in range(0, 1280, 64):
        c.path("M 0 %d Q 360 %d 720 %d" % (y, y + 12, y), None, "#342419", sw=2)
    c.rect(0, 0, 720, 110, "#1e140e", stroke=None)


@piece("art/ui/frame", 720, 620)
def frame(c):
    c.path("M 0 0 H 720 V 620 H 0 Z M 10 10 V 610 H 710 V 10 Z", "wood_dark", stroke=None,
           extra='fill-rule="evenodd"')
    c.rect(1.5, 1.5, 717, 617, None, "ink", sw=3)
    c.rect(8, 8, 704, 604, None, "gold_dark", sw=2)


def arrow(direction):
    def draw(c):
        c.circle(50, 50, 46, "wood_dark", sw=3)
        c.circle(50, 50, 38, None, "gold_dark", sw=2)
        if direction == "left":
            c.poly([(30, 50), (62, 26), (62, 74)], "gold", sw=3)
        elif direction == "right":
            c.poly([(70, 50), (38, 26), (38, 74)], "gold", sw=3)
        else:
            c.poly([(50, 72), (26, 40), (74, 40)], "gold", sw=3)
    return draw


for _d in ("left", "right", "back"):
    add("art/ui/arrow_%s" % _d, 100, 100, arrow(_d))


@piece("art/ui/select", 72, 72)
def select(c):
    c.rect(3, 3, 66, 66, None, "gold", sw=6, r=10)


@piece("art/ui/magnifier", 100, 100)
def magnifier(c):
    c.circle(50, 50, 46, "wood_dark", sw=3)
    c.circle(44, 44, 20, "shoji", "gold", sw=5)
    c.line(58, 58, 74, 74, "gold", sw=9)


# drawn at the size the item close-up shows them (inventory_bar.json)
@piece("art/ui/panel", 500, 520)
def panel(c):
    c.rect(2, 2, 496, 516, "wood_dark", sw=4, r=20)
    c.rect(16, 16, 468, 488, None, "gold_dark", sw=3, r=14)


@piece("art/ui/panel_back", 160, 70)
def panel_back(c):
    c.rect(2, 2, 156, 66, "lacquer", sw=3, r=14)
    c.poly([(30, 35), (54, 18), (54, 52)], "gold", sw=2)
    c.text(100, 46, "Back", 28, "paper")


@piece("art/ui/bar", 720, 170)
def bar(c):
    c.rect(0, 0, 720, 170, "wood_dark", stroke=None)
    c.rect(0, 0, 720, 8, "wood", stroke=None)
    for y in (45, 100, 150):
        c.path("M 0 %d Q 360 %d 720 %d" % (y, y + 10, y), None, "#4a2e1a", sw=2)


@piece("art/ui/noback", 700, 600)
def noback(c):
    c.rect(0, 0, 700, 600, "black", stroke=None, extra='opacity="0.01"')


@piece("art/ui/remove_ad", 200, 56)
def remove_ad(c):
    c.rect(3, 3, 194, 50, "wood_dark", sw=3, r=14)
    c.rect(9, 9, 182, 38, None, "gold_dark", sw=2, r=10)
    c.text(88, 37, "Remove ad", 22, "paper", weight="normal")
    c.line(162, 20, 178, 36, "gold", sw=4)
    c.line(178, 20, 162, 36, "gold", sw=4)


@piece("art/ui/music_on", 90, 90)
def music_on(c):
    c.circle(45, 45, 42, "wood_dark", sw=3)
    c.line(54, 22, 54, 58, "gold", sw=4)
    c.ellipse(46, 60, 10, 8, "gold", sw=2)
    c.path("M 54 22 q 12 4 14 16", None, "gold", sw=4)


@piece("art/ui/music_off", 90, 90)
def music_off(c):
    music_on(c)
    c.line(20, 70, 70, 20, "red", sw=6)


# ---- title scene ------------------------------------------------------------------------------

@piece("art/title/title", 720, 1280)
def title(c):
    for i, b in enumerate(["sky_top", "#2c2f52", "#363559", "#433d64", "#504470", "sky_low", "dusk"]):
        c.rect(0, i * 110, 720, 111, b, stroke=None)
    c.circle(590, 170, 70, "moon", sw=2)
    c.rect(0, 730, 720, 550, "night_grass", stroke=None)
    # the house: roof, shoji glowing
    c.poly([(80, 520), (640, 520), (560, 430), (160, 430)], "wood_dark", sw=4)
    c.rect(130, 520, 460, 210, "plaster", sw=4)
    with c.at(360, 625):
        T.shoji(c, 360, 190, glow=True, rows=4, cols=6)
    with c.at(90, 960, 1.2):
        T.tourou(c)
    for x in (620, 660, 700):
        T.bamboo(c, x, 420, 900, 18)


@piece("art/title/logo", 560, 260)
def logo(c):
    c.rect(10, 30, 540, 200, "#1e1812", stroke=None, r=24, extra='opacity="0.6"')
    c.rect(24, 44, 512, 172, None, "gold_dark", sw=2, r=18)
    c.text(280, 150, "TATAMI", 96, "gold")
    c.text(280, 200, "an escape at dusk", 28, "paper", weight="normal")


def title_button(label, w=320, h=96, fill="lacquer"):
    def draw(c):
        c.rect(3, 3, w - 6, h - 6, fill, sw=3, r=20)
        c.rect(12, 12, w - 24, h - 24, None, "gold", sw=2, r=14)
        c.text(w / 2, h / 2 + 12, label, 34, "paper")
    return draw


add("art/title/new_game", 400, 110, title_button("New game", 400, 110))
add("art/title/continue", 400, 110, title_button("Continue", 400, 110, fill="indigo"))
add("art/title/privacy", 360, 70, lambda c: (c.rect(2, 2, 356, 66, "#1e1812", stroke=None, r=16,
                                                     extra='opacity="0.5"'),
                                              c.text(180, 45, "Privacy policy", 28, "paper", weight="normal")))
add("art/title/yes", 220, 100, title_button("Yes", 220, 100))
add("art/title/no", 220, 100, title_button("No", 220, 100, "indigo"))


@piece("art/title/dialog", 600, 340)
def dialog(c):
    c.rect(3, 3, 594, 334, "paper", sw=4, r=24)
    c.rect(16, 16, 568, 308, None, "gold_dark", sw=2, r=18)
    c.text(300, 110, "Start a new game?", 36)
    c.text(300, 160, "Your progress will be lost.", 26, weight="normal")


@piece("art/title/loading", 720, 1280)
def loading(c):
    c.rect(0, 0, 720, 1280, "sky_top", stroke=None)
    with c.at(360, 640, 1.5):
        T.paper_lantern(c)
    c.text(360, 900, "Loading", 40, "paper")


add("art/title/fade_black", 720, 1280, lambda c: c.rect(0, 0, 720, 1280, "black", stroke=None))


# ---- ending ---------------------------------------------------------------------------------------

@piece("art/ending/clear", 720, 1280)
def clear(c):
    for i, b in enumerate(["#f6d9a8", "#f2c48d", "#eaa877", "#d88a6a", "#c27366", "#9a5e6e", "#6c4c74"]):
        c.rect(0, i * 183, 720, 184, b, stroke=None)
    c.circle(360, 520, 160, "#fff3c8", stroke=None)
    c.rect(0, 900, 720, 380, "night_grass", stroke=None)
    with c.at(360, 980, 1.3):
        T.boat(c, fixed=True)
    c.text(360, 300, "ESCAPED", 90, "lacquer")


@piece("art/ending/congratulation", 720, 500)
def congratulation(c):
    c.rect(20, 20, 680, 460, "paper", sw=4, r=30)
    c.rect(40, 40, 640, 420, None, "gold", sw=3, r=24)
    c.text(360, 200, "Congratulations!", 60, "lacquer")
    c.text(360, 290, "You found your way out of the room", 28, weight="normal")
    c.text(360, 340, "and across the moonlit pond.", 28, weight="normal")


@piece("art/ending/closing", 720, 1280)
def closing(c):
    c.rect(0, 0, 720, 1280, "sky_top", stroke=None)
    c.circle(360, 360, 120, "moon", sw=2)
    c.text(360, 620, "Thank you for playing", 44, "paper")


add("art/ending/another", 360, 110, title_button("Back to title", 360, 110))
add("art/ending/review", 360, 110, title_button("Rate the game", 360, 110, "indigo"))
