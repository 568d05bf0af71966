"""The first room: four walls and every close-up under them."""
import gen_common as G
from svgkit import Canvas, P, TILE_NAMES
from symbols import symbol, dots, DIAL_FACES, target_symbols
import things as T
import locks as L
from colour_marks import colour_mark  # noqa: E402

VIEWS = {}
OVERLAYS = {}   # object name -> (w, h, draw function); placed by a mark of the same name


def view(name):
    def reg(fn):
        VIEWS[name] = fn
        return fn
    return reg


def item(c, n, x, y, w=80, h=80, suffix=""):
    """Where item n lies in this view (its picture is drawn on top by the item's pickup control)."""
    c.mark("Item%d_Ari%s" % (n, suffix), x, y, w, h)


def overlay(c, name, x, y, w, h, fn):
    """An object shown from a progress flag: its own picture, placed over this rectangle."""
    c.mark(name, x, y, w, h, min_size=0)
    OVERLAYS[name] = (w, h, fn)


# ---- WALL_FRONT ----------------------------------------------------------------------------------

PAINTING = (160, 170)
# the two-button panel on the painting's lower part and the brass latch on its right rail, in the
# painting's own units (its centre the origin): the close-up draws them there 2.4 times as large
PAINTING_PANEL = (0, 45, 0.9)
PAINTING_LATCH = (68, -15)
PAINTING_CLOSE = 2.4


def painting(c, w=160, h=170, fittings=False):
    c.crect(0, 0, w, h, "wood_dark", sw=3)
    c.crect(0, 0, w - 24, h - 24, "paper", sw=2)
    c.circle(w * 0.18, -h * 0.18, w * 0.12, "moon", sw=2)
    T.symbol(c, "mountain", -w * 0.05, h * 0.12, w * 0.32, "indigo", sw=2)
    if fittings:
        # the panel and the latch of the close-up, small (the close-up's panel is its own picture)
        k = 1 / PAINTING_CLOSE
        px, py, s = PAINTING_PANEL
        c.crect(px, py, 340 * s * k, 180 * s * k, "black", sw=2, r=5)
        for i, bx in enumerate((-75 * s * k, 75 * s * k)):
            c.circle(px + bx, py, 52 * s * k, "iron_light", sw=1)
            c.circle(px + bx, py, 44 * s * k, "paper", sw=1)
            c.circle(px + bx, py, 30 * 0.8 * s * k, "white" if i == 0 else "black", sw=1)
        lx, ly = PAINTING_LATCH
        c.circle(lx, ly, 40 * k, "brass", sw=2)
        c.crect(lx, ly, 14 * k, 44 * k, "black", sw=1, r=2)


@view("WALL_FRONT")
def wall_front(c):
    T.room_wall(c)
    with c.at(540, 215):
        T.shoji(c, 200, 210)
    with c.at(170, 215):
        painting(c, fittings=True)
    c.mark("AEpass", 170, 215, 160, 170)
    overlay(c, "T2open_Go", 170, 215, 190, 180, lambda o: niche(o, 190, 180, small=True))
    c.mark("AEpassopen", 170, 215, 120, 120)
    with c.at(320, 440):
        T.desk(c)
        with c.at(-60, -22, 0.5):
            T.paper_sheet(c, 120, 60)
        with c.at(-10, -24, 0.5):
            T.inkstone(c)
        with c.at(120, -38, 0.2):
            T.chest(c, 260, 190, "lacquer", "gold", None, plate=False)
    c.mark("ADesk", 320, 446, 404, 128)
    # floor hatch: the opening in the tatami, its lid standing open on its hinges at the far edge,
    # the go stones painted on its underside
    c.poly([(550, 528), (670, 528), (690, 572), (530, 572)], "#1c140e", sw=2)
    hatch_lid(c, 610, 528, 116, 82, stone=6)
    T.light_shaft(c, 450, 630, 440, -80, 600)
    T.dusk(c)
    c.mark("AAYukae", 610, 483, 110, 69)  # the lid, above the opening's own control
    c.mark("AAYukaeura", 610, 550, 150, 44)


def hatch_lid(c, x, bottom, w, h, stone):
    """The floor hatch's lid standing on its hinges (bottom edge centred at (x, bottom)): a plain
    board, a finger slot at the top, the six go stones across it (no frame: it is no picture)."""
    c.poly([(x - w / 2, bottom), (x + w / 2, bottom), (x + w / 2 - w * 0.05, bottom - h),
            (x - w / 2 + w * 0.05, bottom - h)], "wood_pale", sw=3)
    for f in (0.12, 0.72):
        c.line(x - w / 2 + w * 0.04, bottom - h * f, x + w / 2 - w * 0.04, bottom - h * f, "wood_light",
               sw=max(1, w / 150))
    c.crect(x, bottom - h * 0.86, w * 0.2, h * 0.06, "#1c140e", sw=max(1, w / 200), r=h * 0.03)
    for hx in (-0.3, 0.3):
        c.crect(x + hx * w, bottom - h * 0.04, w * 0.12, h * 0.08, "iron", sw=max(1, w / 200))
    for i, k in enumerate(go_stones()):
        c.circle(x + (i - 2.5) * w * 0.14, bottom - h * 0.52, stone, "black" if k else "white",
                 sw=max(1.5, stone / 12))


def niche(c, w, h, small=False):
    """The hollow behind the painting, with the small safe inside."""
    c.crect(w / 2, h / 2, w, h, "wood_dark", sw=3)
    c.crect(w / 2, h / 2, w - 20, h - 20, "#1c140e", sw=2)
    with c.at(w / 2, h / 2 + h * 0.1, w / 380):
        T.chest(c, 200, 170, "iron", "brass", "star")


@view("EPASS")
def epass(c):
    T.close_bg(c, "plaster", 600)  # high on the wall: no floor in sight
    # the painting as the wall shows it: the two-button panel on its lower part, the latch on its rail
    cx, cy, k = 350, 260, PAINTING_CLOSE
    with c.at(cx, cy, k):
        painting(c, *PAINTING)
    px, py, s = PAINTING_PANEL
    L.button_panel(c, "Button1_Go", ["AButton1_1", "AButtonPass1_2"], y=cy + py * k, s=s)
    lx, ly = cx + PAINTING_LATCH[0] * k, cy + PAINTING_LATCH[1] * k
    c.mark("AButton_Pass_Open2", lx, ly, 90, 90)
    c.circle(lx, ly, 40, "brass", sw=3)
    c.crect(lx, ly, 14, 44, "black", sw=2, r=4)


@view("EPASSOPEN")
def epassopen(c):
    T.close_bg(c, "plaster", 600)  # high on the wall: no floor in sight
    with c.at(80, 60):
        niche(c, 540, 420)
    c.mark("AKenpass", 350, 310, 200, 160)


@view("KENPASS")
def kenpass(c):
    L.closed_box(c, "niche", "iron", "brass", "star", "AKenpassup", 420, 320)


@view("KENPASSUP")
def kenpassup(c):
    T.close_bg(c, "niche")
    L.housing_view(c, "iron", "brass", "star", "AButton_Pass_Open4",
                   lambda c: L.dials(c, "change2", ["APush_Change2_1", "APush_Change2_2", "APush_Change2_3"],
                                     "brass"))


@view("KENPASSOPEN")
def kenpassopen(c):
    L.open_box(c, "niche", "iron", "brass", 420, 320)
    item(c, 6, 350, 330, 160, 80)


@view("DESK")
def desk_view(c):
    T.close_bg(c, "tatami")
    with c.at(350, 330, 1.55):
        T.desk(c, top_depth=170)
    # calligraphy set on the left, the lacquer box on the right
    # the three sheets of the close-up, stacked: the first one (one dot, its shape) on top
    for k, (dx, dy) in enumerate(((12, -10), (6, -5), (0, 0))):
        with c.at(200 + dx, 140 + dy):
            T.paper_sheet(c, 150, 110, target_symbols("change1")[0] if k == 2 else None, num=1 if k == 2 else None)
    with c.at(150, 180):
        T.brush(c, 110, -25)
    with c.at(280, 200):
        T.inkstone(c, 60, 34)
    c.mark("ASyuzi", 220, 160, 200, 140)
    with c.at(510, 165, 0.62):
        T.chest(c, 260, 190, "lacquer", "gold", "square")
    c.mark("AASusipass", 510, 165, 170, 130)


@view("SYUZI")
def syuzi(c):
    T.close_bg(c, "wood")
    ops = ["ASyuzi1", "ASyuzi2", "ASyuzi3"]
    # each sheet shows the shape its own close-up shows, at this scale
    for x, op, n in zip(L.row_x(3, 200), ops, (1, 2, 3)):
        with c.at(x, 270):
            T.paper_sheet(c, 160, 230, target_symbols("change1")[n - 1], num=n)
        c.mark(op, x, 270, 160, 230)
    with c.at(120, 510):
        T.inkstone(c, 90, 50)
    with c.at(420, 500):
        T.brush(c, 180, -5)


def syuzi_sheet(c, k):
    T.close_bg(c, "wood")
    with c.at(350, 300):
        T.paper_sheet(c, 330, 480, target_symbols("change1")[k], num=k + 1, ink="ink")


for _k in range(3):
    VIEWS["SYUZI%d" % (_k + 1)] = (lambda k: (lambda c: syuzi_sheet(c, k)))(_k)


@view("SUSIPASS")
def susipass(c):
    L.closed_box(c, "tatami", "lacquer", "gold", "square", "AASusipassup", 440, 300)


@view("SUSIPASSUP")
def susipassup(c):
    L.housing_view(c, "lacquer", "gold", "square", "AButton_Pass_Open8",
                   lambda c: L.switches(c, ["APush_Change4_%d" % i for i in range(1, 10)], "AChange4_Ok"))


@view("SUSIPASSOPEN")
def susipassopen(c):
    L.open_box(c, "tatami", "lacquer", "gold", 440, 300)
    item(c, 4, 350, 320, 90, 130)


@view("YUKAE")
def yukae(c):
    T.close_bg(c, "tatami")
    # the lid standing open on its hinges over the dark opening: six go stones on its underside,
    # black white white white black black
    c.rect(30, 540, 640, 60, "#1c140e", sw=3)
    hatch_lid(c, 350, 548, 620, 520, stone=36)
    c.line(110, 400, 590, 400, "stone_dark", sw=3)
    c.line(326, 446, 366, 446, "stone_dark", sw=5)  # the reading direction, left to right
    c.poly([(362, 434), (380, 446), (362, 458)], "stone_dark", sw=2)


@view("YUKAEURA")
def yukaeura(c):
    # looking down through the hatch: the tatami round its rim, the boards of the space under the floor
    T.close_bg(c, "tatami")
    c.rect(36, 60, 628, 500, "#2b2119", stroke=None)
    for x in range(36, 664, 90):
        c.rect(x, 60, min(88, 664 - x), 500, "#3a2c20", sw=2)
    c.rect(36, 60, 628, 500, None, "wood_dark", sw=8)
    c.rect(60, 360, 260, 160, "wood", sw=3)
    c.circle(190, 440, 20, "iron_light", sw=3)
    c.line(178, 440, 202, 440, "ink", sw=4)
    c.mark("AAYukaenezi", 190, 440, 200, 140)
    overlay(c, "Nezi2Hiki_Go", 190, 440, 56, 56, screw_gone)  # the screw out: as its close-up shows
    c.poly([(420, 120), (640, 120), (640, 330), (420, 330)], "#130d09", sw=3)
    c.mark("AAYukaeup", 530, 225, 200, 190)


@view("YUKAENEZI")
def yukaenezi(c):
    T.close_bg(c, "dark")
    c.rect(80, 120, 540, 360, "wood", sw=4)
    for y in (200, 280, 360):
        c.line(80, y, 620, y, "wood_dark", sw=2)
    c.circle(350, 300, 70, "iron_light", sw=4)
    c.line(300, 300, 400, 300, "ink", sw=10)
    c.mark("ANezi2_ari", 350, 300, 160, 160)
    overlay(c, "Nezi2_Go", 350, 300, 180, 180, screw_gone)


def screw_gone(o):
    o.circle(o.w / 2, o.h / 2, o.w * 0.42, "wood", sw=3)
    o.circle(o.w / 2, o.h / 2, o.w * 0.14, "#1c140e", sw=2)


@view("YUKAEUP")
def yukaeup(c):
    T.close_bg(c, "dark")
    c.ellipse(350, 360, 260, 120, "#130d09", sw=3)
    item(c, 9, 300, 350, 80, 80)
    item(c, 8, 400, 350, 80, 80)


# ---- WALL_RIGHT ----------------------------------------------------------------------------------

def alcove(c, big=False):
    """The tokonoma: dark back wall, the hanging scroll, the raised floor with three things on it."""
    c.rect(30, 60, 330, 340, "plaster_shade", sw=3)
    c.rect(30, 380, 330, 30, "wood_light", sw=3)
    c.rect(30, 52, 330, 16, "wood_dark", sw=2)
    with c.at(195, 90, 0.85):
        T.scroll(c, 120, 300)
    with c.at(85, 350, 0.3):
        T.chest(c, 220, 170, "lacquer", "gold", "circle")
    with c.at(300, 372, 0.5):
        c.crect(0, 0, 110, 30, "wood_pale", sw=3, r=6)
        c.line(-20, -15, -20, 15, "red", sw=3)
    with c.at(322, 380, 0.42):
        T.andon(c)


@view("WALL_RIGHT")
def wall_right(c):
    T.room_wall(c)
    alcove(c)
    c.mark("AKakezikusp", 195, 235, 330, 350)
    with c.at(530, 260):
        T.fusuma(c, 270, 340)
    T.dusk(c)
    c.mark("AHusuma", 530, 260, 270, 340)


@view("KAKEZIKUSP")
def kakezikusp(c):
    c.rect(0, 0, 700, 600, "plaster_shade", stroke=None)
    c.rect(0, 0, 700, 30, "wood_dark", stroke=None)
    c.rect(0, 470, 700, 130, "wood_light", sw=3)
    with c.at(350, 60, 1.1):
        T.scroll(c, 150, 330)
    c.mark("AAKakeziku", 350, 230, 170, 240)
    c.mark("AAKakezikuopen", 350, 420, 200, 64)
    with c.at(110, 470, 0.55):
        c.raw('<g transform="translate(0 -85)">')
        T.chest(c, 260, 170, "lacquer", "gold", "circle")
        c.raw("</g>")
    c.mark("ASyuzipass", 110, 423, 150, 100)
    with c.at(430, 490):
        c.crect(0, 0, 150, 44, "wood_pale", sw=3, r=8)
        c.line(-30, -22, -30, 22, "red", sw=4)
    c.mark("AMakimono", 430, 490, 160, 64)
    with c.at(620, 460, 0.85):
        T.andon(c)
    c.mark("AASenryou", 620, 385, 90, 150)
    overlay(c, "FireHiki_Go", 620, 385, 72, 120, lambda o: glow(o))


def glow(o):
    o.rect(0, 0, o.w, o.h, "lamp_on", stroke=None, extra='opacity="0.85"')


@view("KAKEZIKU")
def kakeziku(c):
    c.rect(0, 0, 700, 600, "plaster_shade", stroke=None)
    with c.at(350, 50, 1.8):
        T.scroll(c, 180, 290)


@view("KAKEZIKUOPEN")
def kakezikuopen(c):
    c.rect(0, 0, 700, 600, "plaster_shade", stroke=None)
    c.poly([(170, 40), (530, 40), (560, 250), (140, 250)], "indigo", sw=3)
    c.rect(160, 250, 380, 14, "wood_dark", sw=2)
    c.crect(350, 400, 220, 160, "plaster_dark", sw=2)
    c.line(350, 300, 350, 330, "iron", sw=4)
    c.circle(350, 296, 8, "iron", sw=2)


@view("SYUZIPASS")
def syuzipass(c):
    L.closed_box(c, "wood", "lacquer", "gold", "circle", "ASyuzipassup")


@view("SYUZIPASSUP")
def syuzipassup(c):
    """The red chest's face shows its own lock only: the three dials its clue names, the OK button
    and the handle. The crest above them is the fourth disc the OK button judges; nothing turns it."""
    T.housing(c, "lacquer", "gold", None)
    c.mark("Change1_Plate", 350, 96, 60, 60)
    L.dials(c, "change1", ["APush_Change1_%d" % (i + 1) for i in range(3)], "gold", y=230)
    c.mark("AAPush_OK", 350, 372, 96, 64)
    T.open_latch(c, 350, 480, "gold")
    c.mark("AButton_Pass_Open1", 350, 480, 170, 76)


@view("1_16")
def lock1_other_puzzles(c):
    """The other puzzles lock 1's flag guards (Tentou2-4, Omoteura, Iroiro2-3, Tika4), which no
    clue or hint names, in a spare cell no operation enters: the red chest shows one puzzle."""
    T.housing(c, "lacquer", "gold", None)
    rows = [92 + 70 * k for k in range(7)]
    for y in rows[1:]:
        c.rect(70, y - 34, 560, 68, "#4a120e", sw=2, r=8)
    for k, y in zip((2, 3, 4), rows[1:4]):
        for i in range(6):
            c.mark("Push_Tentou%d_%d" % (k, i + 1), 110 + 76 * i, y, 64, 64)
        symbol(c, "sun", 590, y, 20, "gold", sw=2)
    for i in range(6):
        c.mark("Push_Omoteura_%d" % (i + 1), 110 + 76 * i, rows[4], 64, 64)
    c.mark("Omoteura_Miss", 590, rows[4], 64, 64)
    for i in range(4):
        c.mark("Push_Iroiro2_%d" % (i + 1), 96 + 70 * i, rows[5], 64, 64)
        c.mark("Push_Iroiro3_%d" % (i + 1), 394 + 70 * i, rows[5], 64, 64)
    c.line(350, rows[5] - 30, 350, rows[5] + 30, "gold", sw=3)
    for i in range(6):
        c.mark("Push_Tika4_%d" % (i + 1), 100 + 72 * i, rows[6], 64, 64)


@view("SYUZIPASSOPEN")
def syuzipassopen(c):
    L.open_box(c, "wood", "lacquer", "gold")
    # the knife: the iron safe behind the painting opens only for whoever holds it
    item(c, 1, 350, 340, 140, 90)


@view("MAKIMONO")
def makimono(c):
    T.close_bg(c, "wood")
    c.crect(350, 300, 520, 150, "wood_pale", sw=4, r=20)
    c.crect(350, 300, 520, 20, "wood", sw=2)
    c.line(250, 225, 250, 375, "red", sw=8)
    c.mark("AAAMakimonoopen", 350, 300, 520, 150)


@view("MAKIMONOOPEN")
def makimonoopen(c):
    T.close_bg(c, "wood")
    c.rect(40, 120, 620, 360, "paper", sw=3)
    c.rect(20, 110, 24, 380, "wood_dark", sw=2)
    c.rect(656, 110, 24, 380, "wood_dark", sw=2)
    # four candles; the dots above each tell in which turn it is lit: 4, 3, 1, 2
    order = G.solution("kCandleOrder", "puzzles/toggles.cpp")
    for k, n in enumerate([order.index(candle) + 1 for candle in range(1, 5)]):
        x = 140 + k * 140
        with c.at(x, 430):
            T.candle(c, 130)
            c.raw('<g transform="translate(0 -142)">')
            T.flame(c, 1.2)
            c.raw("</g>")
        dots(c, n, x, 190, 44, "lacquer")


@view("SENRYOU")
def senryou(c):
    T.close_bg(c, "plaster")
    with c.at(350, 520, 2.6):
        T.andon(c)
    c.mark("AASenryouopen", 350, 300, 230, 380)


@view("SENRYOUUP")
def senryouup(c):
    T.close_bg(c, "plaster")
    c.rect(150, 40, 400, 520, "shoji", sw=4)
    c.rect(230, 200, 240, 300, "#2b2119", sw=3)
    c.crect(350, 430, 120, 40, "brass", sw=3, r=6)
    c.line(350, 410, 350, 380, "ink", sw=4)
    c.mark("AFire_ari", 350, 400, 140, 120)
    overlay(c, "Fire_Go", 350, 350, 90, 130, lambda o: (o.raw('<g transform="translate(45 128) scale(2.6)">'),
                                                        T.flame(o, 1.0), o.raw("</g>")))


@view("SENRYOUOPEN")
def senryouopen(c):
    T.close_bg(c, "plaster")
    with c.at(350, 470, 2.6):
        T.andon(c, lit=True, pattern=G.targets("kTentou1", "puzzles/toggles.cpp"))


@view("HUSUMA")
def husuma(c):
    c.rect(0, 0, 700, 600, "wood_dark", stroke=None)
    with c.at(350, 300, 1.9):
        T.fusuma(c, 360, 310)
    # the screw plate on the doors' meeting edge, low between the pulls, as the pulls' close-up
    # (HUSUMAUP) shows it 2.5 times as large
    husuma_plate(c, *HUSUMA_PLATE)
    c.mark("AHusumaup", 350, 300, 200, 200)
    # the screw out: the left door slid behind the right one, whose edge keeps its half of the plate
    # with the empty hole
    overlay(c, "NeziHiki_Go", 350, 300, 70, 70, husuma_plate_unscrewed)


HUSUMA_PLATE = (350, 320, 0.4)  # where the view draws the pulls' close-up's plate, and its scale


def husuma_plate(c, x, y, k, screw=True):
    """The screw plate of HUSUMAUP (60 square at 350, 410 there) at (x, y), scaled by k."""
    c.rect(x - 30 * k, y - 30 * k, 60 * k, 60 * k, "iron", sw=3 * k)
    if screw:
        c.circle(x, y, 18 * k, "iron_light", sw=3 * k)
        c.line(x - 12 * k, y, x + 12 * k, y, "ink", sw=4 * k)
    else:
        c.circle(x, y, 12 * k, "#1c140e", sw=2 * k)


def husuma_plate_unscrewed(o):
    x, y, k = HUSUMA_PLATE
    ox, oy = x - 35, y - (300 - 35)  # the plate's centre in this 70 × 70 picture at (350, 300)
    o.raw('<clipPath id="nezi_half"><rect x="%s" y="0" width="%s" height="70"/></clipPath>' % (ox, 70 - ox))
    o.raw('<g clip-path="url(#nezi_half)">')
    husuma_plate(o, ox, oy, k, screw=False)
    o.raw("</g>")


@view("HUSUMAUP")
def husumaup(c):
    c.rect(0, 0, 700, 600, "paper", stroke=None)
    c.rect(330, 0, 40, 600, "wood_dark", sw=3)
    for sx in (250, 450):
        c.ellipse(sx, 300, 60, 110, "black", sw=3)
        c.ellipse(sx, 300, 36, 76, "brass", stroke=None)
    c.rect(320, 380, 60, 60, "iron", sw=3)
    c.circle(350, 410, 18, "iron_light", sw=3)
    c.line(338, 410, 362, 410, "ink", sw=4)
    c.mark("ANezi_ari", 350, 410, 120, 120)
    # the pulls slide the doors here too (the same hotspot as on the door), once the screw is out
    c.mark("AHusumaup+pull_left", 245, 300, 80, 200)
    c.mark("AHusumaup+pull_right", 455, 300, 80, 200)
    overlay(c, "Nezi_Go", 350, 410, 70, 70, lambda o: (o.rect(5, 5, 60, 60, "iron", sw=3),
                                                       o.circle(35, 35, 12, "#1c140e", sw=2)))


# The closet's inside, as its close-up draws it: the five numbered cushions, the crane box (lock 5)
# upper right, the money chest (lock 7) lower right, the flat cushion on the floor. The open doorway in
# the room and in the door's close-up repeat it (looks.py, through closet_doorway()).
CLOSET_SHELF, CLOSET_FLOOR = 300, 570      # the close-up's shelf (18 thick) and floor
CLOSET_CUSHIONS = [(190, 90 + i * 66) for i in range(5)]
CLOSET_CRANE_BOX = (480, 160, 0.55)        # x, y, scale of T.chest(280, 200)
CLOSET_MONEY_CHEST = (500, 440, 0.7)       # x, y, scale of T.chest(300, 200)
CLOSET_FLAT_CUSHION = (190, 520)


def in_closet(x, y):
    return x, y, 1.0


def closet_doorway(x0, y0, w, h):
    """place(x, y) -> (x, y, scale): where the close-up's point lies in a doorway (x0, y0, w, h) that
    shows the closet's inside. One scale, from the width; what stands above the shelf or just under it
    keeps its place to the doorway's shelf (at 55 % of the height), what lies lower its height over the
    floor."""
    s = w / 600

    def place(x, y):
        if y < CLOSET_SHELF + 18 + 60:
            gy = y0 + h * 0.55 - (CLOSET_SHELF - y) * s
        else:
            gy = y0 + h - (CLOSET_FLOOR - y) * s
        return x0 + w / 2 + (x - 325) * s, gy, s
    return place


def closet_things(c, place=in_closet):
    """The things in the closet, each where place() puts its close-up position."""
    for i, (x, y) in enumerate(CLOSET_CUSHIONS):
        with c.at(*place(x, y)):
            T.cushion(c, 260, 58, "cushion" if i % 2 == 0 else "indigo")
    x, y, k = CLOSET_CRANE_BOX
    with c.at(*place(x, y)), c.at(0, 0, k):
        T.chest(c, 280, 200, "wood_pale", "red", "triangle")
    x, y, k = CLOSET_MONEY_CHEST
    with c.at(*place(x, y)), c.at(0, 0, k):
        T.chest(c, 300, 200, "wood", "iron_light", "sun")
    with c.at(*place(*CLOSET_FLAT_CUSHION)):
        T.cushion(c, 280, 40, "cushion_dark", tassel=False)


@view("HUSUMAOPEN")
def husumaopen(c):
    T.close_bg(c, "closet")
    closet_things(c)
    for i, (x, y) in enumerate(CLOSET_CUSHIONS):
        c.mark("AZabuton%d" % (i + 1), x, y, 260, 64)
    c.mark("AATurupass", 480, 160, 160, 120)
    c.mark("AASenryopass", 500, 440, 210, 140)
    c.mark("AAAZabutonura", 190, 520, 280, 64)


def zabuton_view(c, k):
    T.close_bg(c, "closet")
    mark = ["diamond", "cross", "diamond", "diamond", "cross"][k]
    with c.at(350, 280, 2.3):
        # no tassels here: the gold dots on the tag below are the only dots of the view
        T.cushion(c, 240, 160, "cushion" if k % 2 == 0 else "indigo", mark, tassel=False)
    # the cushion's place in the order: k + 1 large gold dots on a paper tag
    c.crect(350, 520, 60 + 56 * (k + 1), 76, "paper", sw=3, r=10)
    for i in range(k + 1):
        c.circle(350 - 28 * k + 56 * i, 520, 20, "gold", "ink", sw=3)


for _k in range(5):
    VIEWS["ZABUTON%d" % (_k + 1)] = (lambda k: (lambda c: zabuton_view(c, k)))(_k)


@view("ZABUTON")
def zabuton(c):
    T.close_bg(c, "tatami")
    with c.at(350, 300, 2.2):
        T.cushion(c, 240, 160)


@view("TURUPASS")
def turupass(c):
    L.closed_box(c, "closet", "wood_pale", "red", "triangle", "AATurupassup")


@view("TURUPASSUP")
def turupassup(c):
    L.housing_view(c, "wood_pale", "red", "triangle", "AButton_Pass_Open5",
                   lambda c: L.tiles(c, ["APush_Iroiro1_1", "APush_Iroiro1_2", "APush_Iroiro1_3"]))


@view("TURUPASSOPEN")
def turupassopen(c):
    L.open_box(c, "closet", "wood_pale", "red")
    item(c, 2, 350, 340, 140, 90)


@view("SENRYOPASS")
def senryopass(c):
    L.closed_box(c, "closet", "wood", "iron_light", "sun", "AASenryopassup", 440, 280)


@view("SENRYOPASSUP")
def senryopassup(c):
    L.housing_view(c, "wood", "iron_light", "sun", "AButton_Pass_Open7",
                   lambda c: L.lamps(c, ["APush_Tentou1_%d" % i for i in range(1, 9)]))


@view("SENRYOPASSOPEN")
def senryopassopen(c):
    L.open_box(c, "closet", "wood", "iron_light", 440, 280)
    for i in range(7):
        with c.at(180 + i * 55, 380):
            T.coin(c, 18)


@view("ZABUTONURA")
def zabutonura(c):
    T.close_bg(c, "closet")
    with c.at(350, 330, 2.2):
        T.cushion(c, 260, 130, "cushion_dark", tassel=True)
    c.crect(350, 360, 200, 70, "cushion", sw=3, r=10)
    c.mark("AAAZabutonuraup", 350, 360, 200, 90)


@view("ZABUTONURAUP")
def zabutonuraup(c):
    c.rect(0, 0, 700, 600, "cushion_dark", stroke=None)
    c.crect(350, 300, 480, 280, "cushion", sw=4, r=20)
    c.line(140, 200, 560, 200, "gold", sw=6)
    c.crect(480, 200, 40, 50, "gold", sw=3, r=6)
    c.mark("AAAZabutonuraupopen", 350, 260, 480, 200)


@view("ZABUTONURAUPOPEN")
def zabutonuraupopen(c):
    c.rect(0, 0, 700, 600, "cushion_dark", stroke=None)
    c.crect(350, 300, 480, 280, "cushion", sw=4, r=20)
    c.crect(350, 300, 420, 200, "#2b141c", sw=3, r=12)
    item(c, 10, 350, 300, 110, 80)


# ---- WALL_BACK -----------------------------------------------------------------------------------

def chigaidana(c):
    """Staggered shelves (local origin top-left, 300 × 330)."""
    c.rect(0, 0, 300, 330, "plaster_shade", sw=3)
    c.rect(0, 0, 300, 80, "wood", sw=3)
    c.line(150, 0, 150, 80, "wood_dark", sw=3)
    for sx in (130, 170):
        c.circle(sx, 40, 6, "brass", sw=1.5)
    c.rect(10, 160, 160, 14, "wood_light", sw=3)
    c.rect(130, 220, 160, 14, "wood_light", sw=3)
    c.line(150, 174, 150, 220, "wood_dark", sw=4)
    c.rect(0, 300, 300, 30, "wood_light", sw=3)


@view("WALL_BACK")
def wall_back(c):
    T.room_wall(c)
    with c.at(40, 90):
        chigaidana(c)
        with c.at(60, 150, 0.35):
            c.crect(0, 0, 160, 60, "lacquer", sw=4)
        with c.at(230, 212, 0.4):
            c.crect(0, 0, 200, 70, "wood_pale", sw=4)
        with c.at(150, 300, 0.35):
            for x in (-150, 0, 150):
                with c.at(x, 0):
                    T.doll_stand(c)
    c.mark("ATigai", 190, 255, 300, 330)
    overlay(c, "T15open_Go", 190, 372, 160, 40, lambda o: o.rect(0, 0, o.w, o.h, "gold", sw=2, r=8))
    with c.at(530, 200):
        c.circle(0, 0, 110, "wood", sw=4)
        with c.g('clip-path="none"'):
            c.circle(0, 0, 96, "shoji_glow", sw=2)
        for x in (-48, 0, 48):
            c.line(x, -90, x, 90, "wood", sw=3)
        c.line(-96, 0, 96, 0, "wood", sw=3)
    with c.at(530, 440):
        # the round low table: legs, a rim, the top seen a little from above, the cranes on it
        c.rect(-92, 4, 16, 44, "wood_dark", sw=2)
        c.rect(76, 4, 16, 44, "wood_dark", sw=2)
        c.rect(-125, -6, 250, 14, "wood", sw=3)
        c.ellipse(0, -8, 125, 26, "wood_light", sw=3)
        # as the table's close-up lays them out: the cranes on the left, the cushion box on the right
        for i, colour in enumerate(crane_colours()):
            with c.at(-70 + 26 * i, -6 - 3 * (i % 2)):
                T.crane(c, 0.26, colour)
        with c.at(50, -12):
            T.cushion(c, 72, 30, "cushion", "circle", tassel=False)
    T.light_shaft(c, 440, 620, 440, -60, 600)
    T.dusk(c)
    c.mark("AAMarudesk", 530, 440, 260, 110)


@view("TIGAI")
def tigai(c):
    T.close_bg(c, "plaster")
    c.rect(40, 30, 620, 110, "wood", sw=3)
    c.line(350, 30, 350, 140, "wood_dark", sw=3)
    c.rect(40, 240, 360, 18, "wood_light", sw=3)
    c.rect(300, 360, 360, 18, "wood_light", sw=3)
    c.line(350, 258, 350, 360, "wood_dark", sw=5)
    with c.at(170, 200):
        c.crect(0, 0, 200, 70, "lacquer", sw=3, r=4)
        c.crect(0, 0, 80, 40, "black", sw=2, r=3)
    c.mark("AHanahuda", 170, 200, 200, 80)
    with c.at(520, 320):
        T.chest(c, 220, 74, "wood_pale", "indigo", None, plate_w=60)
    c.mark("ASensupass", 520, 320, 220, 80)
    for x in (190, 350, 510):
        with c.at(x, 470, 0.7):
            T.doll_stand(c)
    c.mark("AAAKokesipass", 350, 440, 420, 90)
    overlay(c, "T15open2_Go", 350, 500, 420, 24, lambda o: o.rect(0, 0, o.w, o.h, "gold", sw=2, r=6))


@view("HANAHUDA")
def hanahuda_view(c):
    T.close_bg(c, "wood")
    c.crect(350, 300, 620, 400, "lacquer", sw=4, r=10)
    c.crect(350, 300, 580, 360, "#3a1410", sw=2, r=6)
    for i, (kind, op) in enumerate(zip(["pine", "cherry", "moon"], ["AHanahuda1", "AHanahuda2", "AHanahuda3"])):
        x = 150 + i * 130
        with c.at(x, 300, 1.4):
            T.hanafuda(c, kind)
        c.mark(op, x, 300, 112, 174)
    with c.at(560, 300, 1.4):
        T.hanafuda(c, None, back=True, dirty=True)
    c.mark("AAAHanahudaback", 560, 300, 112, 174)
    c.mark("AYogore_ari", 560, 300, 112, 174)  # one control with the card back
    overlay(c, "Yogore_Go", 560, 300, 112, 174, lambda o: (o.raw('<g transform="translate(56 87) scale(1.4)">'),
                                                           T.hanafuda(o, None, back=True), o.raw("</g>")))


def hanahuda_close(c, kind):
    T.close_bg(c, "wood")
    with c.at(350, 300, 3.8):
        T.hanafuda(c, kind)


VIEWS["HANAHUDA1"] = lambda c: hanahuda_close(c, "pine")
VIEWS["HANAHUDA2"] = lambda c: hanahuda_close(c, "cherry")
VIEWS["HANAHUDA3"] = lambda c: hanahuda_close(c, "moon")


@view("HANAHUDABACK")
def hanahudaback(c):
    T.close_bg(c, "wood")
    with c.at(350, 300, 3.8):
        T.hanafuda(c, None, back=True)
    # the moon lock's order, in its three flowers: plum plum cherry iris plum iris
    for i, n in enumerate(G.solution("kButton2", "puzzles/sequences.cpp")):
        T.flower_mark(c, n, 350, 100 + i * 80, 30)


@view("SENSUPASS")
def sensupass(c):
    T.close_bg(c, "plaster")
    with c.at(350, 330):
        T.chest(c, 500, 200, "wood_pale", "indigo", None, plate_w=120)
        T.fan_closed(c, 80)
    c.mark("ASensupassup", 350, 350, 170, 100)


def dot_mark(n):
    return lambda c, x, y, r: dots(c, n, x, y, r * 0.9, "indigo")


@view("SENSUPASSUP")
def sensupassup(c):
    L.housing_view(c, "wood_pale", "indigo", None, "AButton_Pass_Open3",
                   lambda c: L.tika_buttons(c, ["AAPush_Tika3_%d" % i for i in range(1, 6)],
                                            [dot_mark(n) for n in range(1, 6)], r=44))


@view("SENSUPASSOPEN")
def sensupassopen(c):
    L.open_box(c, "plaster", "wood_pale", "indigo", 500, 220)
    item(c, 5, 350, 320, 90, 130)


@view("KOKESIPASS")
def kokesipass(c):
    T.close_bg(c, "plaster")
    c.rect(60, 420, 580, 40, "wood", sw=3)
    for i in range(3):
        x = 170 + i * 180
        with c.at(x, 420):
            c.ellipse(0, -6, 54, 16, "wood_dark", sw=2)
        c.mark("APush_Kokesi_%d" % (i + 1), x, 330, 120, 200)
        c.mark("Kokesi_Go_%d" % i, x, 330, 120, 200, min_size=0)
    c.rect(220, 480, 260, 80, "wood_light", sw=3)
    c.crect(350, 520, 80, 24, "brass", sw=2, r=8)
    c.mark("AButton_Pass_Open15", 350, 520, 200, 70)


@view("KOKESIPASSOPEN")
def kokesipassopen(c):
    T.close_bg(c, "plaster")
    c.rect(60, 420, 580, 40, "wood", sw=3)
    for i, it in enumerate(G.doll_order()):
        with c.at(170 + i * 180, 420):
            c.ellipse(0, -6, 54, 16, "wood_dark", sw=2)
            with c.at(0, -8, 1.4):
                T.kokeshi(c, *reversed(T.DOLLS[it]))
    c.rect(200, 480, 300, 110, "#1c140e", sw=3)
    # the matches come last in the room: only the three dolls open this drawer
    item(c, 16, 260, 535, 80, 80)
    item(c, 7, 350, 535, 80, 80)
    item(c, 12, 440, 535, 80, 80)


@view("MARUDESK")
def marudesk(c):
    T.close_bg(c, "tatami")
    c.ellipse(350, 300, 320, 200, "wood_light", sw=4)
    c.ellipse(350, 300, 290, 175, None, "wood", sw=2)
    for i, colour in enumerate(crane_colours()):
        with c.at(175 + 65 * i, 320 - 12 * (i % 2)):
            T.crane(c, 0.6, colour)
    c.mark("AATuru", 240, 290, 200, 140)
    with c.at(480, 300):
        T.cushion(c, 180, 110, "cushion", "circle")
    c.mark("AAZabutonpass", 480, 300, 180, 110)


def go_stones():
    """The lacquer box's order (Button1, kButton1 in src/puzzles/sequences.cpp) as go stones: black
    for its second button, white for its first."""
    return [1 if tap == 2 else 0 for tap in G.solution("kButton1", "puzzles/sequences.cpp")]


def crane_colours():
    """The colours the crane box's three tiles must show: each tile's target entry (kIroiro1 in
    src/puzzles/colours.cpp) in that tile's own colour list, so that the clue always tells the truth."""
    targets = G.targets("kIroiro1", "puzzles/colours.cpp")
    return [TILE_NAMES[G.tile_colours(k)[t]] for k, t in enumerate(targets)]


@view("TURU")
def turu(c):
    T.close_bg(c, "wood")
    for x, colour in zip(L.row_x(3, 200), crane_colours()):
        with c.at(x, 380):
            T.crane(c, 1.5, colour)
    c.line(120, 470, 580, 470, "wood_dark", sw=3)
    for x, colour in zip(L.row_x(3, 200), crane_colours()):  # each crane's colour as its shape
        c.circle(x, 525, 34, colour, sw=3)
        colour_mark(c, x, 527, 22, colour)


@view("ZABUTONPASS")
def zabutonpass(c):
    T.close_bg(c, "tatami")
    with c.at(350, 300, 2.6):
        T.cushion(c, 200, 120, "cushion", "circle")
    c.crect(350, 360, 200, 70, "gold", sw=3, r=8)
    c.mark("AAZabutonpassup", 350, 360, 200, 80)


@view("ZABUTONPASSUP")
def zabutonpassup(c):
    L.housing_view(c, "cushion", "gold", "circle", "AButton_Pass_Open6",
                   lambda c: L.dials(c, "change3", ["APush_Change3_%d" % i for i in range(1, 6)]))


@view("ZABUTONPASSOPEN")
def zabutonpassopen(c):
    T.close_bg(c, "tatami")
    with c.at(350, 300, 2.6):
        T.cushion(c, 200, 120, "cushion", None)
    c.crect(350, 300, 420, 220, "#2b141c", sw=3, r=10)
    # a slip with the switch pattern of the lacquer box: up where the square is filled
    c.crect(260, 300, 170, 180, "paper", sw=2)
    for i, on in enumerate(G.targets("kChange4Target", "puzzles/dials.cpp")):
        c.crect(215 + (i % 3) * 45, 255 + (i // 3) * 45, 34, 34, "ink" if on else "paper", sw=2)


# ---- WALL_LEFT -----------------------------------------------------------------------------------

@view("WALL_LEFT")
def wall_left(c):
    T.room_wall(c)
    with c.at(350, 260):
        for x in (-75, 75):
            with c.at(x, 0):
                T.shoji(c, 150, 340, glow=True, rows=6, cols=3)
    T.light_shaft(c, 200, 500, 440, 60, 600)
    c.mark("AANiwa", 350, 260, 300, 340)
    with c.at(115, 470, 0.4):
        T.candle_stand(c)
    c.mark("AACandle", 115, 440, 130, 90)
    with c.at(595, 190):
        c.rect(-80, -10, 160, 12, "wood", sw=3)
        with c.at(-15, -10, 0.7):
            T.shrine(c, 140)
        with c.at(58, -22, 0.13):
            T.chest(c, 200, 190, "wood_light", "gold", None, plate=False)
    c.mark("AAAKamitana", 595, 150, 160, 110)
    with c.at(595, 370):
        c.rect(-70, 0, 140, 12, "wood", sw=3)
        c.crect(20, -40, 30, 34, "paper", sw=1.5)
    red_doll_hanging(c, 545, 382, 420, 64, 2, suffix="2")
    c.mark("AAAkokesi", 610, 335, 120, 100)
    c.mark("AIsu_ari", 610, 335, 120, 100)
    T.dusk(c)
    overlay(c, "Isu_Go", 595, 470, 120, 100, stool)


def stool(o):
    w, h = o.w, o.h
    o.rect(w * 0.05, h * 0.1, w * 0.9, h * 0.18, "wood_light", sw=3)
    o.line(w * 0.15, h * 0.28, w * 0.8, h * 0.98, "wood", sw=6)
    o.line(w * 0.85, h * 0.28, w * 0.2, h * 0.98, "wood", sw=6)


@view("CANDLE")
def candle_view(c):
    T.close_bg(c, "plaster")
    with c.at(350, 500, 1.9):
        T.candle_stand(c)
    for k, x in enumerate(T.CANDLE_X):
        gx = 350 + 1.9 * x
        c.mark("APush_Candle_%d" % (k + 1), gx, 500 - 1.9 * 88, 80, 190)
        c.mark("Candle_Go_%d" % k, gx, 500 - 1.9 * 150 - 40, 60, 84, min_size=0)


@view("KAMITANA")
def kamitana(c):
    T.close_bg(c, "plaster")
    c.rect(40, 430, 620, 30, "wood", sw=3)
    with c.at(350, 430, 1.9):
        T.shrine(c, 200)
    c.mark("AAAMark", 350, 140, 120, 90)
    with c.at(570, 380, 0.5):
        T.chest(c, 200, 190, "wood_light", "gold", "circle")
        T.coin(c, 24)
    c.mark("AAAZenipass", 570, 380, 110, 100)


@view("MARK")
def mark_view(c):
    T.close_bg(c, "plaster")
    c.circle(350, 300, 200, "wood_pale", sw=4)
    c.circle(350, 300, 170, None, "gold", sw=6)
    for a in range(3):
        with c.at(350, 300):
            c.raw('<g transform="rotate(%d)">' % (a * 120))
            c.ellipse(0, -80, 40, 80, "bamboo_dark", sw=3)
            c.raw("</g>")


@view("ZENIPASS")
def zenipass(c):
    L.closed_box(c, "plaster", "wood_light", "gold", "circle", "AAAZenipassup", 400, 300)


def coin_mark(big):
    return lambda c, x, y, r: (c.raw('<g transform="translate(%s %s)">' % (x, y)),
                               T.coin(c, r * (0.8 if big else 0.5), big), c.raw("</g>"))


@view("ZENIPASSUP")
def zenipassup(c):
    L.housing_view(c, "wood_light", "gold", "circle", "AButton_Pass_Open12",
                   lambda c: L.tika_buttons(c, ["APush_Tika1_1", "APush_Tika1_2"],
                                            [coin_mark(True), coin_mark(False)], r=60))


@view("ZENIPASSOPEN")
def zenipassopen(c):
    L.open_box(c, "plaster", "wood_light", "gold", 400, 300)
    item(c, 15, 350, 330, 90, 130)


KOKESI_SHELF, KOKESI_FLOOR = 430, 560   # the underside of the little shelf in the doll's close-up, the floor


def red_doll_hanging(c, x, shelf_y, y, size, sw, suffix=""):
    """The red doll (item 3) hanging from the shelf's underside at shelf_y on a red cord: its picture
    (items/lying/item3, size × size centred at (x, y)) draws the doll's head from 35 % of its height
    down (pieces.item_art), so the cord runs from the shelf to there. The look CordCut…
    (looks.py) leaves a stub once the doll is cut down."""
    c.line(x, shelf_y, x, red_doll_head(y, size), "red", sw=sw)
    item(c, 3, x, y, min(size, 90), size, suffix=suffix)


def red_doll_head(y, size):
    return y - size / 2 + size * (94 - 1.03 * 0.65 * T.DOLLS[3][1]) / 100


@view("KOKESI")
def kokesi_view(c):
    T.close_bg(c, "plaster", KOKESI_FLOOR)
    c.rect(60, KOKESI_SHELF - 24, 580, 24, "wood", sw=3)
    # the little picture of the three dolls in their right order (green, red, blue), on the shelf
    c.crect(470, KOKESI_SHELF - 124, 240, 200, "wood_dark", sw=3)
    c.crect(470, KOKESI_SHELF - 124, 210, 170, "paper", sw=2)
    for i, it in enumerate(G.doll_order()):
        body, h = T.DOLLS[it]
        with c.at(400 + i * 70, KOKESI_SHELF - 44, 0.8):
            T.kokeshi(c, h, body)
    # the red doll hangs from a cord tied under the shelf, above the floor
    red_doll_hanging(c, 200, KOKESI_SHELF, 500, 110, 3)
