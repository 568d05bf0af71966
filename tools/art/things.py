"""Objects of the room and the garden, each drawn around its own origin so that a wall view and a
close-up can show the same thing at different sizes (c.at(x, y, scale))."""
import math
from svgkit import P, TILE_COLOURS
from symbols import symbol, dots, digit


# ---- backgrounds ---------------------------------------------------------------------------------

def room_wall(c, floor_y=430, posts=True):
    """A wall of the room: ceiling beam, lintel, plaster, posts, tatami floor."""
    c.rect(0, 0, 700, 600, "plaster", stroke=None)
    c.rect(0, 0, 700, 44, "wood_dark", stroke=None)
    c.rect(0, 44, 700, 8, "wood", stroke=None)
    c.rect(0, 78, 700, 20, "wood", sw=2)
    # dusk light falling across the plaster
    c.poly([(0, 98), (260, 98), (120, floor_y), (0, floor_y)], "plaster_dark", stroke=None)
    # ceiling boards, the shadow under the lintel
    for x in range(0, 700, 70):
        c.line(x, 0, x + 20, 44, "#4a2e1a", sw=2)
    c.rect(0, 98, 700, 14, "#000000", stroke=None, extra='opacity="0.10"')
    if posts:
        c.rect(0, 44, 26, floor_y - 44, "wood_light", sw=2)
        c.rect(674, 44, 26, floor_y - 44, "wood_light", sw=2)
    tatami_floor(c, floor_y)
    # the skirting shadow where wall meets floor
    c.rect(0, floor_y + 10, 700, 12, "#000000", stroke=None, extra='opacity="0.12"')


def dusk(c):
    """The evening over a whole view: a cool veil, darker towards the top."""
    c.rect(0, 0, 700, 600, "#3a2a58", stroke=None, extra='opacity="0.10"')
    c.rect(0, 0, 700, 120, "#1e1630", stroke=None, extra='opacity="0.12"')


def light_shaft(c, x0, x1, y0, dx, y1):
    """Warm light from a paper window falling to the floor."""
    c.poly([(x0, y0), (x1, y0), (x1 + dx, y1), (x0 + dx, y1)], "shoji_glow", stroke=None,
           extra='opacity="0.28"')


def tatami_floor(c, y0=430):
    c.rect(0, y0, 700, 600 - y0, "tatami", stroke=None)
    c.rect(0, y0, 700, 10, "wood", stroke=None)
    h = 600 - y0
    for x in (-40, 330):
        c.rect(x, y0 + 10, 410, h * 0.45, "tatami", sw=2)
        c.rect(x, y0 + 10, 410, 8, "tatami_edge", stroke=None)
    for x in (100, 470):
        c.rect(x, y0 + 10 + h * 0.45, 260, h, "tatami_dark", sw=2)
        c.rect(x, y0 + 10 + h * 0.45, 8, h, "tatami_edge", stroke=None)
    c.rect(-10, y0 + 10 + h * 0.45, 110, h, "tatami", sw=2)
    c.rect(360, y0 + 10 + h * 0.45, 110, h, "tatami", sw=2)
    c.rect(730 - 100, y0 + 10 + h * 0.45, 110, h, "tatami", sw=2)
    for i in range(0, 700, 14):
        c.line(i, y0 + 16, i, y0 + 14 + h * 0.42, "tatami_dark", sw=1)


def close_bg(c, kind="plaster", floor_y=470):
    """Background of a close-up: a wall behind a surface (for plaster, the floor's edge at floor_y)."""
    if kind == "plaster":
        c.rect(0, 0, 700, 600, "plaster", stroke=None)
        c.poly([(0, 0), (240, 0), (80, 600), (0, 600)], "plaster_dark", stroke=None)
        c.rect(0, floor_y, 700, 600 - floor_y, "wood", stroke=None)
        c.rect(0, floor_y, 700, 12, "wood_light", stroke=None)
        for y in (floor_y + 40, floor_y + 80):
            if y < 600:
                c.line(0, y, 700, y, "wood_dark", sw=2)
    elif kind == "tatami":
        c.rect(0, 0, 700, 600, "tatami", stroke=None)
        for i in range(0, 700, 16):
            c.line(i, 0, i, 600, "tatami_dark", sw=1)
        c.rect(0, 0, 700, 40, "tatami_edge", stroke=None)
    elif kind == "wood":
        c.rect(0, 0, 700, 600, "wood_light", stroke=None)
        for y in range(30, 600, 60):
            c.path("M 0 %d Q 350 %d 700 %d" % (y, y + 14, y), None, "wood", sw=2)
    elif kind == "closet":
        c.rect(0, 0, 700, 600, "wood_dark", stroke=None)
        c.rect(30, 30, 640, 540, "#3d2618", stroke=None)
        c.rect(30, 300, 640, 18, "wood", sw=2)
    elif kind == "niche":
        # inside the hollow behind the painting (views_room.niche): its dark back, its floor, the
        # wooden frame of its mouth round the edges
        c.rect(0, 0, 700, 600, "#1c140e", stroke=None)
        c.poly([(24, 470), (676, 470), (676, 576), (24, 576)], "#2b1d14", stroke=None)
        c.line(24, 470, 676, 470, "#3a2a1e", sw=3)
        c.rect(0, 0, 700, 600, None, "wood_dark", sw=48)
        c.rect(24, 24, 652, 552, None, "ink", sw=3)
    elif kind == "dark":
        c.rect(0, 0, 700, 600, "#2b2119", stroke=None)
        for x in range(0, 700, 90):
            c.rect(x, 0, 88, 600, "#3a2c20", sw=2)
    elif kind == "garden":
        garden_bg(c, horizon=260)
    elif kind == "stone":
        c.rect(0, 0, 700, 600, "stone_dark", stroke=None)
        for (x, y, r) in [(90, 80, 60), (300, 60, 70), (540, 110, 80), (150, 300, 90), (420, 330, 70),
                          (620, 420, 90), (90, 520, 80), (330, 540, 70)]:
            c.circle(x, y, r, "stone", sw=2)
    elif kind == "night":
        sky(c, 600)
    elif kind == "round_shelf":
        # inside the opened round shelf (round_shelf(doors_open=True)): its dark hollow, the wooden
        # ring of its mouth showing at the corners, the shelf board the box stands on
        c.rect(0, 0, 700, 600, "wood", stroke=None)
        c.circle(350, 300, 430, "#1f1410", sw=4)
        c.rect(0, 462, 700, 26, "wood_light", sw=3)


def sky(c, h=300):
    bands = ["sky_top", "#2c2f52", "#363559", "#433d64", "#504470", "sky_low"]
    bh = h / len(bands)
    for i, b in enumerate(bands):
        c.rect(0, i * bh, 700, bh + 1, b, stroke=None)
    for (x, y) in [(60, 40), (140, 90), (250, 30), (470, 60), (560, 25), (640, 95), (400, 110), (95, 160)]:
        if y < h - 20:
            c.circle(x, y, 2.5, "moon", stroke=None)


def garden_bg(c, horizon=300):
    sky(c, horizon)
    # far hedge and hills
    c.path("M 0 %d Q 120 %d 240 %d T 480 %d T 700 %d L 700 %d L 0 %d Z"
           % (horizon - 30, horizon - 70, horizon - 35, horizon - 40, horizon - 50, horizon + 5, horizon + 5),
           "grass_dark", stroke=None)
    c.rect(0, horizon, 700, 600 - horizon, "night_grass", stroke=None)
    for (x, y) in [(60, horizon + 40), (210, horizon + 90), (520, horizon + 60), (640, horizon + 130),
                   (330, horizon + 170), (120, horizon + 200)]:
        c.path("M %d %d l 6 -16 l 4 16 l 6 -12 l 2 12" % (x, y), None, "grass_dark", sw=2)


def gravel_path(c, pts):
    c.poly(pts, "gravel", stroke=None)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    for i in range(40):
        x = min(xs) + (i * 37) % max(1, (max(xs) - min(xs)))
        y = min(ys) + (i * 53) % max(1, (max(ys) - min(ys)))
        c.circle(x, y, 2, "stone_dark", stroke=None)


# ---- room furniture -------------------------------------------------------------------------------

def desk(c, top_depth=40):
    """Low desk, top surface from y = -top_depth to 0, legs to 60; 400 wide."""
    c.rect(-200, -top_depth, 400, top_depth, "wood_light", sw=3)
    c.rect(-200, 0, 400, 18, "wood", sw=3)
    c.rect(-190, 18, 24, 52, "wood_dark", sw=3)
    c.rect(166, 18, 24, 52, "wood_dark", sw=3)
    c.rect(-150, 18, 300, 10, "wood_dark", sw=2)


def paper_sheet(c, w=90, h=120, sym=None, num=None, ink="ink"):
    c.crect(0, 0, w, h, "paper", sw=2)
    c.rect(-w / 2, -h / 2, w, 8, "paper_shade", stroke=None)
    if sym:
        symbol(c, sym, 0, 0, min(w, h) * 0.35, ink, sw=max(2, w / 30))
    if num:
        for i in range(num):
            c.circle(w / 2 - 10 - i * 10, h / 2 - 10, 3.5, "red", stroke=None)


def brush(c, L=120, ang=-20):
    a = math.radians(ang)
    dx, dy = math.cos(a) * L, math.sin(a) * L
    c.line(0, 0, dx, dy, "wood_pale", sw=7)
    c.line(dx * 0.85, dy * 0.85, dx * 1.1, dy * 1.1, "ink", sw=10)


def inkstone(c, w=70, h=40):
    c.crect(0, 0, w, h, "stone_dark", r=8)
    c.ellipse(0, -4, w * 0.3, h * 0.25, "black", sw=2)


def chest(c, w, h, body="lacquer", trim="gold", emblem=None, plate=True, plate_w=None):
    """A closed box: body w × h centred at origin, lid line and a lock plate on the front."""
    c.crect(0, 0, w, h, body, sw=3, r=6)
    c.rect(-w / 2, -h / 2, w, h * 0.28, body, sw=3, r=6)
    c.line(-w / 2, -h / 2 + h * 0.28, w / 2, -h / 2 + h * 0.28, "ink", sw=3)
    for sx in (-1, 1):
        c.rect(sx * w / 2 - (12 if sx > 0 else 0), -h / 2, 12, h, trim, sw=2)
    if plate:
        pw = plate_w or w * 0.34
        c.crect(0, h * 0.12, pw, h * 0.42, trim, sw=3, r=4)
        c.crect(0, h * 0.12, pw * 0.7, h * 0.28, "gold_dark" if trim == "gold" else "iron", sw=2, r=3)
    if emblem:
        symbol(c, emblem, 0, -h / 2 + h * 0.14, h * 0.1, trim, sw=2)


def chest_open(c, w, h, body="lacquer", trim="gold"):
    """The same box opened: the lid raised behind, the inside dark. Contents sit around (0, 0)."""
    c.poly([(-w / 2, -h / 2 + h * 0.1), (w / 2, -h / 2 + h * 0.1), (w / 2 - 20, -h / 2 - h * 0.45),
            (-w / 2 + 20, -h / 2 - h * 0.45)], body, sw=3)
    c.poly([(-w / 2 + 14, -h / 2 + h * 0.1), (w / 2 - 14, -h / 2 + h * 0.1), (w / 2 - 30, -h / 2 - h * 0.38),
            (-w / 2 + 30, -h / 2 - h * 0.38)], "lacquer_dark" if body == "lacquer" else "wood_dark", sw=2)
    c.crect(0, 0, w, h * 0.8, body, sw=3, r=6)
    c.crect(0, -h * 0.05, w - 30, h * 0.6, "#1f1410", sw=2, r=4)
    for sx in (-1, 1):
        c.rect(sx * w / 2 - (12 if sx > 0 else 0), -h * 0.4, 12, h * 0.8, trim, sw=2)


def housing(c, body="lacquer", trim="gold", title_sym=None):
    """The face of a lock seen close: a plate that fills the view, screwed at the corners."""
    c.rect(40, 30, 620, 540, body, sw=4, r=18)
    c.rect(62, 52, 576, 496, "lacquer_dark" if body == "lacquer" else "wood_dark", sw=3, r=12)
    for (x, y) in [(62, 52), (638, 52), (62, 548), (638, 548)]:
        c.circle(x, y, 10, trim, sw=2)
        c.line(x - 6, y, x + 6, y, "ink", sw=2)
    if title_sym:
        symbol(c, title_sym, 350, 92, 22, trim, sw=2)


def open_latch(c, cx, cy, trim="gold", w=170, h=76):
    """The open control of a lock: a pull handle under its puzzle."""
    # a plate with a bar on two posts, to take hold of and pull: no keyhole, nothing it waits for
    c.crect(cx, cy, w, h, trim, sw=3, r=12)
    dark = "gold_dark" if trim == "gold" else "iron"
    for px in (cx - w * 0.3, cx + w * 0.3):
        c.crect(px, cy + 4, 14, 22, dark, sw=2, r=3)
    c.crect(cx, cy - 6, w * 0.74, 18, "brass" if trim != "brass" else "gold", sw=2.5, r=9)
    c.line(cx - w * 0.3, cy - 10, cx + w * 0.3, cy - 10, "white", sw=2, extra='opacity="0.5"')


def dial_socket(c, cx, cy, r=56, trim="gold"):
    c.circle(cx, cy, r + 10, trim, sw=3)
    c.circle(cx, cy, r + 2, "black", sw=2)
    c.poly([(cx - 8, cy - r - 22), (cx + 8, cy - r - 22), (cx, cy - r - 10)], "white", sw=2)


def dial_face(c, puzzle_faces, i, bg, ink, r=56):
    c.circle(0, 0, r, bg, sw=3)
    c.circle(0, 0, r - 8, None, "ink", sw=1.5)
    symbol(c, puzzle_faces[i], 0, 0, r * 0.62, ink, sw=3)


def scroll(c, w=120, h=260, art="crane"):
    """Hanging scroll: top rod at y = 0, paper hanging below to y = h."""
    c.line(0, -30, 0, 0, "ink", sw=2)
    c.line(-w * 0.3, 0, 0, -30, "ink", sw=2)
    c.line(w * 0.3, 0, 0, -30, "ink", sw=2)
    c.rect(-w / 2 - 6, 0, w + 12, 10, "wood_dark", sw=2)
    c.rect(-w / 2, 10, w, h - 20, "indigo", sw=2)
    c.rect(-w / 2 + 10, 30, w - 20, h - 70, "paper", sw=2)
    if art == "crane":
        c.circle(w * 0.15, 70, w * 0.16, "red", stroke=None)
        c.path("M %s %s q %s %s %s %s q %s %s %s %s" % (-w * 0.3, h * 0.55, w * 0.2, -w * 0.3, w * 0.35, -w * 0.1,
                                                       w * 0.1, -w * 0.25, w * 0.3, -w * 0.2), None, "ink", sw=3)
        c.path("M %s %s l %s %s" % (-w * 0.2, h * 0.7, w * 0.4, 0), None, "ink", sw=2)
        c.path("M %s %s q %s %s %s %s" % (-w * 0.3, h * 0.78, w * 0.3, -20, w * 0.6, 0), None, "stone_dark", sw=3)
    c.rect(-w / 2 - 10, h - 10, w + 20, 12, "wood_dark", sw=2)
    c.circle(-w / 2 - 12, h - 4, 6, "wood_light", sw=2)
    c.circle(w / 2 + 12, h - 4, 6, "wood_light", sw=2)


def andon(c, lit=False, pattern=None):
    """Paper floor lamp 100 × 170, base at y = 0."""
    c.rect(-50, -10, 100, 10, "wood_dark", sw=2)
    for sx in (-46, 38):
        c.rect(sx, -170, 8, 160, "wood", sw=2)
    c.rect(-42, -160, 84, 140, "lamp_on" if lit else "shoji", sw=2)
    if pattern:
        for i, on in enumerate(pattern):
            col_, row = i % 4, i // 4
            c.crect(-30 + col_ * 20, -120 + row * 50, 14, 34, "flame" if on else "lamp_off", sw=1.5)
    else:
        for y in (-125, -90, -55):
            c.line(-42, y, 42, y, "wood", sw=2)
        c.line(0, -160, 0, -20, "wood", sw=2)
    c.rect(-50, -176, 100, 10, "wood_dark", sw=2)


def candle(c, h=90, col_="white"):
    c.rect(-12, -h, 24, h, col_, sw=2, r=3)
    c.line(0, -h, 0, -h - 10, "ink", sw=2)


def flame(c, s=1.0):
    c.path("M 0 %s C %s %s %s %s 0 %s C %s %s %s %s 0 %s Z" % (
        0, -16 * s, -8 * s, -8 * s, -28 * s, -44 * s, 8 * s, -28 * s, 16 * s, -8 * s, 0),
        "flame", stroke="#c06a20", sw=2)
    c.path("M 0 %s C %s %s %s %s 0 %s C %s %s %s %s 0 %s Z" % (
        -2 * s, -7 * s, -8 * s, -4 * s, -20 * s, -30 * s, 4 * s, -20 * s, 7 * s, -8 * s, -2 * s),
        "flame_core", stroke=None)


def candle_stand(c):
    """Four candles on a low stand, 300 wide; candle k at x = -112 + 75 (k-1), wick tops at y = -150."""
    c.rect(-150, -20, 300, 20, "lacquer", sw=3)
    c.rect(-130, 0, 20, 30, "lacquer_dark", sw=2)
    c.rect(110, 0, 20, 30, "lacquer_dark", sw=2)
    for k in range(4):
        x = -112 + 75 * k
        c.crect(x, -30, 46, 16, "brass", sw=2)
        with c.at(x, -38):
            candle(c, 100 - 0 * k, "white")


CANDLE_X = [-112 + 75 * k for k in range(4)]


def kokeshi(c, h=110, body="red", head="paper"):
    """A kokeshi doll standing on y = 0."""
    c.path("M %s 0 L %s %s Q 0 %s %s %s L %s 0 Z" % (-h * 0.2, -h * 0.16, -h * 0.62, -h * 0.68,
                                                     h * 0.16, -h * 0.62, h * 0.2), body, sw=2.5)
    c.line(-h * 0.17, -h * 0.35, h * 0.17, -h * 0.35, "gold", sw=2)
    c.circle(-h * 0.05, -h * 0.2, h * 0.04, "gold", stroke=None)
    c.circle(h * 0.07, -h * 0.45, h * 0.04, "gold", stroke=None)
    c.circle(0, -h * 0.8, h * 0.21, "paper", sw=2.5)
    c.path("M %s %s A %s %s 0 0 1 %s %s Z" % (-h * 0.21, -h * 0.82, h * 0.21, h * 0.21, h * 0.21, -h * 0.82),
           "black", sw=2.5)
    c.circle(-h * 0.07, -h * 0.77, h * 0.018, "ink", stroke=None)
    c.circle(h * 0.07, -h * 0.77, h * 0.018, "ink", stroke=None)
    c.circle(0, -h * 0.7, h * 0.02, "red", stroke=None)


DOLLS = {3: ("red", 90), 4: ("blue", 110), 5: ("green", 130)}  # item: colour and height


def doll_stand(c, item=None):
    """One stand of the doll lock, 110 wide, base at y = 0."""
    c.ellipse(0, -6, 50, 14, "wood_light", sw=2.5)
    c.rect(-50, -6, 100, 14, "wood", sw=2.5)
    c.ellipse(0, -6, 50, 14, "wood_pale", sw=2.5)
    c.ellipse(0, -8, 24, 6, "wood", sw=1.5)
    if item:
        body, h = DOLLS[item]
        with c.at(0, -8):
            kokeshi(c, h, body)


def cushion(c, w=200, h=60, col_="cushion", mark=None, tassel=True):
    c.rect(-w / 2, -h / 2, w, h, col_, sw=3, r=h * 0.35)
    c.rect(-w / 2 + 10, -h / 2 + 8, w - 20, h - 16, None, "cushion_dark", sw=2, r=h * 0.3)
    if mark:
        symbol(c, mark, 0, 0, h * 0.32, "gold", sw=2)
    if tassel:
        for sx in (-1, 1):
            c.circle(sx * (w / 2 - 6), -h / 2 + 6, 5, "gold", sw=1.5)


def shoji(c, w, h, glow=True, rows=4, cols=3):
    c.rect(-w / 2, -h / 2, w, h, "shoji_glow" if glow else "shoji", sw=4)
    for i in range(1, cols):
        x = -w / 2 + w * i / cols
        c.line(x, -h / 2, x, h / 2, "wood", sw=3)
    for j in range(1, rows):
        y = -h / 2 + h * j / rows
        c.line(-w / 2, y, w / 2, y, "wood", sw=3)
    c.rect(-w / 2, -h / 2, w, h, None, "wood_dark", sw=6)


def fusuma(c, w, h):
    """Two sliding doors painted with waves and a pine; handles at the meeting edges."""
    for i, sx in enumerate((-w / 2, 0)):
        c.rect(sx, -h / 2, w / 2, h, "paper", sw=3)
        c.rect(sx, -h / 2, w / 2, h, None, "wood_dark", sw=7)
    for k in range(4):
        y = h * 0.12 + k * 18
        c.path("M %s %s q %s -18 %s 0 t %s 0 t %s 0 t %s 0" % (-w / 2 + 10, y, w * 0.06, w * 0.12, w * 0.12,
                                                               w * 0.12, w * 0.12), None, "blue", sw=2.5)
    c.path("M %s %s q %s %s %s %s" % (-w * 0.05, -h * 0.35, w * 0.15, -h * 0.05, w * 0.35, h * 0.05),
           None, "wood_dark", sw=6)
    for (x, y) in [(w * 0.1, -h * 0.38), (w * 0.22, -h * 0.33), (w * 0.32, -h * 0.28)]:
        c.ellipse(x, y, 26, 12, "bamboo_dark", sw=2)
    for sx in (-w * 0.06, w * 0.06):
        c.ellipse(sx, 0, 9, 16, "black", sw=2)
        c.ellipse(sx, 0, 5, 10, "brass", stroke=None)


def shrine(c, w=140):
    """Small shrine (kamidana / hokora), base on y = 0, w wide."""
    h = w * 0.9
    c.rect(-w / 2, -h * 0.55, w, h * 0.55, "wood_pale", sw=3)
    c.crect(0, -h * 0.28, w * 0.36, h * 0.42, "wood_light", sw=2)
    c.line(0, -h * 0.49, 0, -h * 0.07, "ink", sw=2)
    c.poly([(-w * 0.65, -h * 0.55), (w * 0.65, -h * 0.55), (w * 0.35, -h * 0.85), (-w * 0.35, -h * 0.85)],
           "wood_dark", sw=3)
    c.rect(-w * 0.08, -h * 0.95, w * 0.16, h * 0.12, "gold", sw=2)
    c.rect(-w * 0.55, 0, w * 1.1, 10, "wood", sw=2)


def tourou(c, s=1.0, sym=None):
    """Stone lantern, base on y = 0, about 200 tall at s = 1."""
    with c.at(0, 0, s):
        c.rect(-50, -20, 100, 20, "stone", sw=3)
        c.rect(-18, -110, 36, 90, "stone", sw=3)
        c.rect(-45, -130, 90, 20, "stone_light", sw=3)
        c.rect(-34, -190, 68, 60, "stone", sw=3)
        c.crect(0, -160, 34, 36, "lamp_on" if sym is None else "stone_dark", sw=2)
        if sym:
            symbol(c, sym, 0, -160, 16, "moon", sw=2)
        c.poly([(-70, -190), (70, -190), (30, -225), (-30, -225)], "stone_light", sw=3)
        c.circle(0, -235, 12, "stone", sw=3)


def paper_lantern(c, syms=None, lit=True):
    """Round paper lantern (chochin), centre at origin, 130 × 180."""
    c.rect(-34, -100, 68, 16, "black", sw=2)
    c.rect(-34, 84, 68, 16, "black", sw=2)
    c.ellipse(0, 0, 70, 90, "lamp_on" if lit else "shoji", sw=3)
    for y in (-60, -30, 0, 30, 60):
        ww = 70 * math.sqrt(max(0, 1 - (y / 90.0) ** 2))
        c.line(-ww, y, ww, y, "orange", sw=1.5)
    if syms:
        for i, s in enumerate(syms):
            x = -36 + (i % 2) * 72 * 0 - 36 + i * 24
            symbol(c, s, x, 0, 11, "red", sw=2)
    c.line(0, -100, 0, -140, "ink", sw=2)


def cup(c, w=70, full=False):
    """Shallow sake cup, rim at y = -h."""
    c.ellipse(0, -26, w / 2, 12, "red", sw=2.5)
    c.path("M %s -26 Q %s 10 0 10 Q %s 10 %s -26" % (-w / 2, -w / 2, w / 2, w / 2), "red", sw=2.5)
    c.ellipse(0, -26, w / 2 - 6, 8, "lacquer_dark", stroke=None)
    if full:
        c.ellipse(0, -25, w / 2 - 7, 7, "water_light", stroke=None)
    c.rect(-12, 10, 24, 8, "red", sw=2)


def boat(c, fixed=False, stage=0):
    """Small wooden boat, 420 long, waterline at y = 0. stage 1 plank, 2 nails, 3 hammered."""
    c.path("M -210 -50 L 210 -50 Q 190 30 120 40 L -130 40 Q -200 30 -210 -50 Z", "wood", sw=3)
    c.path("M -200 -50 L 200 -50 L 190 -36 L -190 -36 Z", "wood_dark", sw=2)
    for y in (-20, 10):
        c.line(-190, y, 190, y, "wood_dark", sw=2)
    if not fixed and stage == 0:
        c.path("M -40 -14 l 30 -8 l 22 10 l 18 -6 l 6 30 l -36 10 l -30 -6 Z", "#1c140e", sw=2)
    if stage >= 1 or fixed:
        c.rect(-60, -22, 120, 34, "wood_pale", sw=2.5)
    if stage >= 2 or fixed:
        for x in (-48, 48):
            c.circle(x, -5, 5, "iron_light", sw=1.5)
            if stage == 2:
                c.line(x, -5, x + 8, -22, "iron_light", sw=3)


def oar(c, L=260):
    c.line(-L / 2, 0, L / 2 - 50, 0, "wood_pale", sw=9)
    c.path("M %s -14 L %s -14 Q %s 0 %s 14 L %s 14 Z" % (L / 2 - 60, L / 2, L / 2 + 10, L / 2, L / 2 - 60),
           "wood_light", sw=2.5)


def water(c, x, y, w, h):
    c.rect(x, y, w, h, "water", stroke=None)
    for i in range(int(h / 30) + 1):
        for j in range(int(w / 120) + 1):
            xx = x + j * 120 + (i % 2) * 50 + 20
            yy = y + 18 + i * 30
            if yy < y + h - 6:
                c.path("M %d %d q 15 -8 30 0 t 30 0" % (xx, yy), None, "water_light", sw=2)


def bamboo(c, x, top, bottom, w=22, col_="bamboo"):
    c.rect(x - w / 2, top, w, bottom - top, col_, sw=2)
    y = top + 60
    while y < bottom - 20:
        c.line(x - w / 2, y, x + w / 2, y, "bamboo_dark", sw=3)
        y += 70
    c.path("M %s %s q 30 -10 50 10" % (x + w / 2, top + 100), None, "bamboo_dark", sw=2)


def electric_panel(c, w=220, h=260):
    c.crect(0, 0, w, h, "iron", sw=3, r=8)
    c.crect(0, 0, w - 24, h - 24, "iron_light", sw=2, r=6)
    c.crect(0, -h * 0.22, w * 0.7, h * 0.24, "black", sw=2, r=4)
    for sx in (-1, 1):
        c.crect(sx * w * 0.22, h * 0.22, w * 0.24, h * 0.3, "black", sw=2, r=4)
    c.poly([(-12, h * 0.02), (6, h * 0.02), (-4, h * 0.12), (10, h * 0.12), (-10, h * 0.3), (-2, h * 0.16),
            (-14, h * 0.16)], "yellow", sw=1.5)


ROUND_SHELF_SOCKET = 40  # each socket's distance from the doors' meeting line


def round_shelf(c, doors_open=False):
    """Round shelf (marutana) 260 across, centre at origin."""
    c.circle(0, 0, 130, "wood", sw=4)
    c.circle(0, 0, 112, "wood_dark", sw=2)
    if doors_open:
        c.circle(0, 0, 104, "#1f1410", sw=2)
        c.rect(-104, -4, 208, 10, "wood_light", sw=2)
    else:
        c.path("M 0 -112 A 112 112 0 0 0 0 112 Z", "wood_light", sw=2)
        c.path("M 0 -112 A 112 112 0 0 1 0 112 Z", "wood_light", sw=2)
        for sx in (-1, 1):  # the two sockets for the handles, one in each door
            c.circle(sx * ROUND_SHELF_SOCKET, 0, 9, "#1f1410", sw=2)


def chair_box(c, open_=False):
    """Wooden box that a folding stool is kept in, 240 × 150, base on y = 0."""
    if open_:
        c.poly([(-120, -150), (120, -150), (100, -230), (-100, -230)], "wood_light", sw=3)
    c.rect(-120, -150, 240, 150, "wood_light", sw=3)
    for y in (-110, -70, -30):
        c.line(-120, y, 120, y, "wood", sw=2)
    if open_:
        c.rect(-105, -150, 210, 30, "#1f1410", sw=2)
    else:
        c.rect(-126, -160, 252, 16, "wood", sw=3)


def altar(c):
    """Stone altar with a small shrine on it, base on y = 0, 360 wide."""
    c.rect(-180, -90, 360, 90, "stone", sw=3)
    c.rect(-190, -104, 380, 16, "stone_light", sw=3)
    for x in (-150, 150):
        c.rect(x - 20, -30, 40, 30, "stone_dark", sw=2)
    with c.at(0, -104, 1.4):
        shrine(c, 150)


def outdoor_shelf(c):
    """Weathered shelf on posts, 420 × 300, base on y = 0; shelves at y = -100 and -220."""
    for x in (-200, 190):
        c.rect(x, -300, 14, 300, "wood", sw=2)
    for y in (-100, -220):
        c.rect(-210, y, 430, 14, "wood_light", sw=2)
    c.poly([(-230, -300), (240, -300), (220, -330), (-210, -330)], "wood_dark", sw=3)


def coin(c, r=30, big=True):
    c.circle(0, 0, r, "gold" if big else "brass", sw=2.5)
    c.crect(0, 0, r * 0.5, r * 0.5, "gold_dark", sw=2)


def fan_closed(c, L=130):
    c.poly([(-8, 0), (8, 0), (30, -L), (-30, -L)], "wood_pale", sw=2.5)
    for x in (-20, -7, 7, 20):
        c.line(x * 0.25, -6, x, -L + 6, "wood", sw=1.5)
    c.circle(0, -6, 5, "black", stroke=None)


def fan_open(c, R=180, marks=None):
    """Open folding fan, pivot at origin, opening upward; marks are dot counts on the five panels."""
    c.path("M 0 0 L %s %s A %s %s 0 0 1 %s %s Z" % (
        R * math.cos(math.radians(-160)), R * math.sin(math.radians(-160)), R, R,
        R * math.cos(math.radians(-20)), R * math.sin(math.radians(-20))), "paper", sw=3)
    r2 = R * 0.35
    c.path("M %s %s A %s %s 0 0 1 %s %s Z" % (
        r2 * math.cos(math.radians(-160)), r2 * math.sin(math.radians(-160)), r2, r2,
        r2 * math.cos(math.radians(-20)), r2 * math.sin(math.radians(-20))), "wood_pale", sw=2)
    for i in range(6):
        a = math.radians(-160 + i * 28)
        c.line(0, 0, R * math.cos(a), R * math.sin(a), "wood", sw=1.5)
    if marks:
        for i, n in enumerate(marks):
            a = math.radians(-160 + 14 + i * 28)
            dots(c, n, R * 0.7 * math.cos(a), R * 0.7 * math.sin(a), R * 0.14, "indigo")
    c.circle(0, 0, 6, "black", stroke=None)


def crane(c, s=1.0, col_="red"):
    """Origami crane, about 120 × 90 at s = 1, standing on y = 0."""
    with c.at(0, 0, s):
        c.poly([(-60, -40), (0, -10), (60, -40), (20, 0), (-20, 0)], col_, sw=2.5)
        c.poly([(0, -10), (-25, -80), (-8, -18)], col_, sw=2.5)
        c.poly([(0, -10), (30, -75), (12, -16)], col_, sw=2.5)
        c.poly([(-60, -40), (-78, -62), (-70, -36)], col_, sw=2.5)


def hanafuda(c, kind, w=80, h=124, back=False, dirty=False):
    c.crect(0, 0, w, h, "black" if back else "paper", sw=2.5, r=5)
    if back:
        c.crect(0, 0, w - 12, h - 12, "lacquer", sw=1.5, r=4)
    elif kind == "pine":
        c.circle(0, h * 0.2, w * 0.3, "red", stroke=None)
        c.path("M %s %s Q 0 %s %s %s" % (-w * 0.35, -h * 0.1, -h * 0.4, w * 0.35, -h * 0.05), None, "green", sw=6)
    elif kind == "cherry":
        for (x, y) in [(-w * 0.2, -h * 0.2), (w * 0.15, -h * 0.25), (0, 0), (w * 0.2, h * 0.1)]:
            symbol(c, "flower", x, y, w * 0.16, "#f0a0b0", sw=1.5)
        c.rect(-w * 0.35, h * 0.2, w * 0.7, h * 0.15, "red", sw=1.5)
    elif kind == "moon":
        c.rect(-w / 2 + 4, -h / 2 + 4, w - 8, h * 0.55, "red", stroke=None)
        c.circle(0, -h * 0.1, w * 0.25, "moon", sw=1.5)
        c.path("M %s %s q %s %s %s 0" % (-w * 0.45, h * 0.4, w * 0.45, -h * 0.4, w * 0.9), "black", sw=1.5)
    if dirty:
        for (x, y, r) in [(-w * 0.1, -h * 0.1, w * 0.3), (w * 0.15, h * 0.15, w * 0.25), (-w * 0.2, h * 0.25, w * 0.2)]:
            c.circle(x, y, r, "#5a4a30", stroke=None, extra='opacity="0.85"')


def flower_mark(c, n, cx, cy, r):
    """The three flowers of the moon lock's buttons: 1 plum, 2 cherry, 3 iris."""
    cols = {1: "red", 2: "#f0a0b0", 3: "purple"}
    if n == 3:
        for a in (-40, 0, 40):
            with c.at(cx, cy):
                c.raw('<ellipse cx="0" cy="%s" rx="%s" ry="%s" transform="rotate(%d)" fill="%s" stroke="%s" '
                      'stroke-width="2"/>' % (-r * 0.45, r * 0.22, r * 0.5, a, P["purple"], P["ink"]))
        c.line(cx, cy, cx, cy + r * 0.8, "green", sw=3)
    else:
        symbol(c, "flower", cx, cy, r, cols[n], sw=2)


TIKA2_COLOURS = ["red", "blue", "yellow", "green"]
