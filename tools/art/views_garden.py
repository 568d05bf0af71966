"""The garden under the moon, the boat and the far shore."""
import gen_common as G
from svgkit import P
from symbols import symbol, dots, digit, target_symbols
import things as T
import locks as L
from views_room import VIEWS, view, item, overlay, glow
from colour_marks import colour_mark  # noqa: E402


@view("NIWA")
def niwa(c):
    T.garden_bg(c, 300)
    # the moon is its own picture, placed by the game over (350, 138)
    T.water(c, 150, 430, 400, 150)
    c.path("M 150 430 Q 350 400 550 430 L 550 590 Q 350 610 150 590 Z", None, "stone_dark", sw=6)
    with c.at(350, 515, 0.55):
        T.boat(c)
    c.mark("AAAHune", 350, 510, 240, 90)
    T.gravel_path(c, [(0, 380), (120, 360), (130, 600), (0, 600)])
    T.gravel_path(c, [(580, 360), (700, 380), (700, 600), (570, 600)])
    # stepping stones on each path, leading off to its side: the way to the lanterns (left) and to the
    # bamboo and the shrine (right)
    for sx, x0 in ((-1, 88), (1, 612)):
        for i, (dx, y, rx, ry) in enumerate([(0, 568, 32, 13), (26, 518, 27, 11), (48, 474, 23, 9),
                                             (66, 436, 19, 8), (80, 404, 15, 6)]):
            c.ellipse(x0 + sx * dx, y, rx, ry, "stone_light", "stone_dark", sw=2)
    with c.at(70, 370, 0.6):
        T.tourou(c)
    c.mark("AANiwa1", 65, 470, 120, 200)
    for x in (620, 650, 680):
        T.bamboo(c, x, 150, 380, 14)
    c.mark("AANiwa2", 635, 470, 120, 200)
    item(c, 11, 520, 400, 64, 64, suffix="2")


@view("NIWA1")
def niwa1(c):
    T.garden_bg(c, 260)
    with c.at(150, 420, 0.8):
        # what the desk's close-up shows, at its scale (k): the flat stone under it with the book's
        # cover, the stone box, the six cups on their red tray
        k = 300 / 640
        c.ellipse(0, -60 + 150 * k, 210 * k, 105 * k, "stone", sw=2)
        c.ellipse(-10 * k, -60 + 140 * k, 180 * k, 80 * k, "stone_light", stroke=None)
        with c.at(0, -60 + 140 * k):
            c.rect(-80 * k, -100 * k, 160 * k, 200 * k, "indigo", sw=2, r=3)
            c.rect(-68 * k, -88 * k, 136 * k, 176 * k, None, "gold", sw=1, r=2)
            c.rect(-20 * k, -70 * k, 40 * k, 120 * k, "paper", sw=1)
        c.rect(-150, -60, 300, 24, "wood_light", sw=3)
        for x in (-130, 110):
            c.rect(x, -36, 20, 100, "wood", sw=3)
        with c.at(-60, -60, 0.5):
            T.chest(c, 160, 120, "stone_light", "stone_dark", "sun")
        c.crect(140 * k, -60 - 20 * k, 300 * k, 40 * k, "lacquer", sw=2, r=3)
        for i in range(6):
            with c.at((25 + i * 46) * k, -60 - 30 * k, 0.55 * k):
                T.cup(c, 70)
    c.mark("AAASotodesj", 150, 400, 260, 120)
    # a stretch of plastered garden wall under a little roof, the round shelf set into it
    c.rect(320, 120, 200, 250, "plaster_shade", sw=3)
    c.poly([(305, 120), (535, 120), (515, 96), (325, 96)], "wood_dark", sw=3)
    c.rect(320, 340, 200, 30, "stone_dark", sw=2)
    with c.at(420, 230, 0.55):
        T.round_shelf(c)
    c.mark("AAAMarutana", 420, 230, 150, 150)
    # the lantern hangs from a pole with an arm
    c.rect(655, 40, 14, 420, "wood", sw=2)
    c.rect(590, 40, 79, 10, "wood", sw=2)
    c.line(600, 50, 600, 80, "ink", sw=2)
    with c.at(600, 150, 0.6):
        T.paper_lantern(c)
    c.mark("AAATyotin", 600, 150, 90, 120)
    with c.at(520, 520, 0.7):
        T.chair_box(c)
    c.mark("AAAIsuhako", 520, 470, 180, 110)


@view("NIWA2")
def niwa2(c):
    T.garden_bg(c, 260)
    for x in (40, 80, 130):
        T.bamboo(c, x, 20, 460, 22)
    c.mark("AAATake", 85, 300, 150, 260)
    # the four lanterns of one size, as their close-up shows them
    for x in (205, 265, 325, 385):
        with c.at(x, 440, 0.46):
            T.tourou(c)
    c.mark("AAATourou", 295, 380, 240, 130)
    with c.at(560, 300, 0.45):
        T.outdoor_shelf(c)
        # what its close-up shows: the photograph and the moon box above, the electric box below
        c.crect(-130, -262, 76, 76, "wood_dark", sw=3)
        c.crect(-130, -262, 58, 58, "paper", sw=2)
        photo_small(c, -130, -262, 58)
        with c.at(70, -265, 0.5):
            T.chest(c, 260, 200, "indigo", "moon", "crescent")
        with c.at(-35, -150, 0.45):
            T.electric_panel(c)
    c.mark("AAASototigai", 560, 235, 200, 140)
    with c.at(520, 560, 0.45):
        T.altar(c)
    c.mark("AAASaidan", 520, 510, 170, 100)
    # the offerings once placed, where the altar's own view has them (its 1.3 drawn at 0.45 here)
    overlay(c, "Saidan1Hiki_Go", 444, 505, 24, 31, sake_bottle)
    overlay(c, "Saidan2Hiki_Go", 596, 508, 31, 21, mochi)


@view("SOTODESK")
def sotodesk(c):
    T.close_bg(c, "garden")
    c.rect(30, 330, 640, 40, "wood_light", sw=3)
    for x in (60, 610):
        c.rect(x, 370, 30, 230, "wood", sw=3)
    # a flat stone under the desk, where the book lies (the book is the game's own picture)
    c.ellipse(350, 480, 210, 105, "stone", sw=3)
    c.ellipse(340, 470, 180, 80, "stone_light", stroke=None)
    c.mark("Book1_Go", 350, 470, 320, 220, min_size=0)
    with c.at(200, 250, 0.8):
        T.chest(c, 220, 160, "stone_light", "stone_dark", "sun")
    c.mark("AATouroupass", 200, 250, 180, 130)
    c.crect(490, 310, 300, 40, "lacquer", sw=3, r=6)
    for i in range(6):
        with c.at(375 + i * 46, 300, 0.55):
            T.cup(c, 70)
    c.mark("AASakazukipass", 490, 290, 300, 80)


@view("TOUROUPASS")
def touroupass(c):
    L.closed_box(c, "garden", "stone_light", "stone_dark", "sun", "AATouroupassup", 380, 280)


@view("TOUROUPASSUP")
def touroupassup(c):
    L.housing_view(c, "stone_light", "stone_dark", "sun", "AButton_Pass_Open10",
                   lambda c: L.dials(c, "change5", ["APush_Change5_%d" % i for i in range(1, 5)], "stone_dark"))


@view("TOUROUPASSOPEN")
def touroupassopen(c):
    L.open_box(c, "garden", "stone_light", "stone_dark", 380, 280)
    item(c, 13, 350, 340, 110, 80)


@view("SAKAZUKIPASS")
def sakazukipass(c):
    T.close_bg(c, "garden")
    c.crect(350, 380, 640, 120, "lacquer", sw=4, r=12)
    c.crect(350, 420, 200, 30, "gold", sw=2, r=8)
    c.mark("AButton_Pass_Open11", 350, 430, 220, 64)
    for i in range(6):
        x = 105 + i * 98
        with c.at(x, 330, 1.25):
            T.cup(c, 70)
        c.mark("APush_Sakazuki_%d" % (i + 1), x, 310, 92, 100)
        c.mark("Sakazuki_Go_%d" % i, x, 298, 74, 24, min_size=0)


@view("SAKAZUKIPASSOPEN")
def sakazukipassopen(c):
    T.close_bg(c, "garden")
    c.crect(350, 380, 640, 120, "lacquer", sw=4, r=12)
    c.crect(350, 440, 420, 110, "#2a100c", sw=3, r=8)
    for i in range(6):
        with c.at(105 + i * 98, 330, 1.25):
            T.cup(c, 70)
    item(c, 14, 350, 440, 110, 80)


@view("TOUROU")
def tourou_view(c):
    T.close_bg(c, "garden")
    for i, x in enumerate(L.row_x(4, 160)):
        with c.at(x, 520, 0.9):
            T.tourou(c)
        c.mark("AAATourou%d" % (i + 1), x, 400, 130, 230)
    for i in range(4):
        dots(c, i + 1, L.row_x(4, 160)[i], 560, 30, "stone_light")


def tourou_close(c, k):
    T.close_bg(c, "garden")
    with c.at(350, 640, 2.4):
        T.tourou(c, 1.0, target_symbols("change5")[k])
    dots(c, k + 1, 90, 90, 50, "stone_light")


for _k in range(4):
    VIEWS["TOUROU%d" % (_k + 1)] = (lambda k: (lambda c: tourou_close(c, k)))(_k)


@view("TAKE")
def take(c):
    T.close_bg(c, "garden")
    for x in (90, 200, 480, 610):
        T.bamboo(c, x, 0, 560, 30)
    T.bamboo(c, 340, 0, 560, 60, "bamboo")
    c.mark("AAATakeup", 340, 330, 120, 300)
    overlay(c, "TakeHiki_Go", 340, 360, 70, 40, cut_bamboo)
    item(c, 17, 560, 540, 64, 64, suffix="2")


def cut_bamboo(o):
    o.rect(0, 0, o.w, o.h, "#e6d9a0", sw=2)
    o.line(0, o.h / 2, o.w, o.h / 2, "bamboo_dark", sw=2)


@view("TAKEUP")
def takeup(c):
    T.close_bg(c, "garden")
    T.bamboo(c, 350, 0, 600, 170)
    # the knife goes in at the joint below; the cut opens the tube above it
    c.rect(262, 440, 176, 16, "bamboo_dark", sw=2)
    c.path("M 300 470 l 50 -14 l 50 14", None, "wood_pale", sw=4)
    c.mark("ATake_ari", 350, 470, 170, 110)
    overlay(c, "Take_Go", 350, 300, 172, 120, cut_bamboo)
    c.mark("AAATakeup2", 350, 300, 170, 160)  # under Take_Go: once cut, look inside
    item(c, 17, 560, 520, 80, 80)


@view("TAKEUP2")
def takeup2(c):
    c.rect(0, 0, 700, 600, "bamboo_dark", stroke=None)
    c.circle(350, 300, 250, "bamboo", sw=4)
    c.circle(350, 300, 210, "#e6d9a0", sw=3)
    c.circle(350, 300, 170, "#3a3018", sw=2)
    item(c, 22, 350, 300, 110, 110)


@view("SAIDAN")
def saidan(c):
    T.close_bg(c, "garden")
    with c.at(350, 560, 1.3):
        T.altar(c)
    c.mark("Akey_ari", 350, 330, 110, 120)
    # the three bead sockets along the altar's front
    for k, x in enumerate((200, 350, 500)):
        c.circle(x, 495, 30, "stone_light", sw=3)
        c.circle(x, 495, 14, "stone_dark", sw=2)
        c.mark("AAAHokoraup%d" % (k + 1), x, 495, 110, 80)
        # the bead in its socket once it is placed, as the socket's close-up shows it
        overlay(c, ["TamaHiki_Go", "Tama2Hiki_Go", "Tama3Hiki_Go"][k], x, 495, 48, 48,
                lambda o, colour=BEAD_COLOURS[k]: bead(o, colour))
    # the two offering stands at the altar's ends, empty until the bottle and the rice cakes are
    # put on them: a tap on one with the offering selected places it
    for x in (130, 570):
        c.rect(x - 44, 436, 88, 12, "wood_light", sw=2)
        c.rect(x - 30, 448, 60, 18, "wood", sw=2)
    c.mark("ASaidan1_ari", 130, 410, 110, 70)
    c.mark("ASaidan2_ari", 570, 410, 110, 70)
    overlay(c, "Key_Go", 350, 330, 94, 130, shrine_open)
    overlay(c, "Saidan1_Go", 130, 400, 70, 90, sake_bottle)
    overlay(c, "Saidan2_Go", 570, 410, 90, 60, mochi)
    overlay(c, "SaidanOk_Go", 350, 110, 200, 60, lambda o: o.ellipse(o.w / 2, o.h / 2, o.w / 2 - 2, o.h / 2 - 2,
                                                                      "lamp_on", stroke=None,
                                                                      extra='opacity="0.7"'))


def shrine_open(o):
    """The shrine's door open: inside, the order of the far shore's last lock in four colours."""
    o.rect(0, 0, o.w, o.h, "#1c140e", sw=2)
    for i, k in enumerate(G.solution("kTika2", "puzzles/sequences.cpp")):
        o.circle(o.w / 2, 12 + i * 21, 9, T.TIKA2_COLOURS[k - 1], sw=1.5)
        colour_mark(o, o.w / 2, 12.5 + i * 21, 5.5, T.TIKA2_COLOURS[k - 1], sw=1)


def sake_bottle(o):
    w, h = o.w, o.h
    o.path("M %s %s Q %s %s %s %s L %s %s Q %s %s %s %s Z" % (w * 0.42, h * 0.1, w * 0.1, h * 0.6, w * 0.25,
                                                            h * 0.95, w * 0.75, h * 0.95, w * 0.9, h * 0.6,
                                                            w * 0.58, h * 0.1), "white", sw=2.5)
    o.rect(w * 0.4, 0, w * 0.2, h * 0.12, "indigo", sw=2)


def mochi(o):
    w, h = o.w, o.h
    o.ellipse(w / 2, h * 0.7, w * 0.45, h * 0.25, "white", sw=2.5)
    o.ellipse(w / 2, h * 0.42, w * 0.32, h * 0.22, "white", sw=2.5)
    o.circle(w / 2, h * 0.2, h * 0.12, "orange", sw=2)


BEAD_COLOURS = ["red", "blue", "green"]  # sockets 1, 2, 3: the red, the blue, the green bead


def bead(o, colour):
    """A bead filling its overlay, with a soft highlight at the upper left."""
    r = o.w / 2
    o.circle(r, r, r * 0.93, colour, sw=max(1.5, r / 20))
    o.circle(r * 0.73, r * 0.73, r * 0.23, "white", stroke=None, extra='opacity="0.6"')


def hokora_close(c, k):
    """One of the altar's three bead sockets, close: the altar's dressed stone, the shrine's wooden
    sill above it, the socket carved with as many dots as its place from the left."""
    c.rect(0, 0, 700, 600, "stone", stroke=None)
    for y in (150, 330, 510):
        c.line(0, y, 700, y, "stone_dark", sw=3)
    for i, y in enumerate((150, 330)):
        for x in range(120 if i else 0, 700, 240):
            c.line(x, y, x, y + 180, "stone_dark", sw=3)
    c.rect(0, 0, 700, 70, "wood_pale", sw=3)
    c.rect(0, 70, 700, 16, "wood", sw=2)
    c.circle(350, 300, 150, "stone_light", sw=4)
    c.circle(350, 300, 120, None, "stone_dark", sw=2)
    c.circle(350, 300, 70, "stone_dark", sw=4)
    c.mark(["ATama_ari", "ATama2_ari", "ATama3_ari"][k], 350, 300, 160, 160)
    overlay(c, ["Tama_Go", "Tama2_Go", "Tama3_Go"][k], 350, 300, 120, 120,
            lambda o, colour=BEAD_COLOURS[k]: bead(o, colour))
    dots(c, k + 1, 590, 240, 50, "stone_dark")
    # the offerings stand on the altar's front beside the sockets: the bottle at the left of the
    # first two, the rice cakes at the right of the last two, cut by the close-up's edge
    if k < 2:
        overlay(c, ["Saidan1Hiki2_Go", "Saidan1Hiki3_Go"][k], [80, 35][k], 440, [160, 70][k], 300,
                lambda o, k=k: offering_edge(o, sake_bottle, 240, 300, [80, 170][k]))
    if k > 0:
        overlay(c, ["Saidan2Hiki2_Go", "Saidan2Hiki3_Go"][k - 1], [665, 620][k - 1], 470, [70, 160][k - 1],
                200, lambda o: offering_edge(o, mochi, 240, 200, 0))


def offering_edge(o, fn, w, h, dx):
    """An offering drawn w × h and moved dx to the left, cut by the edge of the close-up."""
    ow, oh = o.w, o.h
    with o.at(-dx, 0):
        o.w, o.h = w, h
        fn(o)
    o.w, o.h = ow, oh


for _k in range(3):
    VIEWS["HOKORAUP%d" % (_k + 1)] = (lambda k: (lambda c: hokora_close(c, k)))(_k)


@view("SOTOTIGAI")
def sototigai(c):
    T.close_bg(c, "garden")
    with c.at(350, 590, 1.45):
        T.outdoor_shelf(c)
    # upper shelf (y = 590 - 1.45 * 220 = 271): photo and moon box; lower (445): the electric box
    c.crect(170, 210, 110, 110, "wood_dark", sw=3)
    c.crect(170, 210, 86, 86, "paper", sw=2)
    photo_small(c, 170, 210, 86)
    c.mark("AAAPhoto", 170, 210, 110, 110)
    with c.at(420, 215, 0.5):
        T.chest(c, 260, 200, "indigo", "moon", "crescent")
    c.mark("AAATukipass", 420, 215, 130, 100)
    with c.at(300, 390, 0.45):
        T.electric_panel(c)
    c.mark("AAADenkipass", 300, 390, 100, 118)
    c.circle(560, 420, 7, "iron_light", sw=2)
    c.line(560, 420, 575, 405, "iron_light", sw=4)
    c.mark("AKugi2_ari", 560, 415, 80, 80)
    overlay(c, "Kugi2_Go", 560, 420, 30, 30, lambda o: o.circle(15, 15, 8, "iron", sw=2))
    # the nail pulled: the grass where it stood out, the hole it leaves
    overlay(c, "Kugi2Hiki_Go", 565, 414, 36, 36, lambda o: (o.rect(0, 0, o.w, o.h, "night_grass", stroke=None),
                                                          o.circle(13, 24, 7, "#1c140e", sw=2)))


def photo_small(c, x, y, w):
    """What the photograph's close-up (PHOTO) shows, filling a square w wide at (x, y):
    the tray and the six cups, the same ones full."""
    with c.at(x, y, w / 480):
        c.crect(0, 0, 480, 480, "#d8cfb8", stroke=None)
        c.crect(0, 70, 470, 80, "lacquer", sw=8, r=8)
        for i in range(6):
            with c.at(-195 + i * 78, 60, 1.1):
                T.cup(c, 70, full=(i % 2 == 1))


@view("PHOTO")
def photo(c):
    T.close_bg(c, "wood")
    c.crect(350, 300, 560, 400, "wood_dark", sw=4)
    c.crect(350, 300, 520, 360, "#d8cfb8", sw=2)
    c.crect(350, 360, 460, 60, "lacquer", sw=2, r=8)
    for i in range(6):
        with c.at(155 + i * 78, 350, 0.9):
            T.cup(c, 70, full=(i % 2 == 1))


@view("TUKIPASS")
def tukipass(c):
    L.closed_box(c, "garden", "indigo", "moon", "crescent", "AAATukipassup", 400, 300)


@view("TUKIPASSUP")
def tukipassup(c):
    """The moon box shows the one button panel its clue names (plum, cherry, iris)."""
    def draw(c):
        L.button_panel(c, "Button2_Go", ["AAButtonPass2_1", "AAButtonPass2_2", "AAButtonPass2_3"], 250, 0.9)
    L.housing_view(c, "indigo", "moon", "crescent", "AButton_Pass_Open14", draw)


@view("2_20")
def button3_panel(c):
    """The four-button sequence, which no clue names, in a spare cell no operation enters, so the
    moon box shows one panel."""
    T.housing(c, "indigo", "moon", "crescent")
    L.button_panel(c, "Button3_Go", ["ButtonPass3_%d" % k for k in range(1, 5)], 300, 0.82)


@view("TUKIPASSOPEN")
def tukipassopen(c):
    L.open_box(c, "garden", "indigo", "moon", 400, 300)
    item(c, 23, 350, 340, 110, 90)


@view("DENKIPASS")
def denkipass(c):
    T.close_bg(c, "garden")
    with c.at(350, 300, 1.9):
        T.electric_panel(c)
    c.mark("AAADenkipassup", 350, 270, 300, 200)


@view("DENKIPASSUP")
def denkipassup(c):
    L.housing_view(c, "iron", "iron_light", None, "AButton_Pass_Open16",
                   lambda c: L.dials(c, "change7", ["AAPush_Change7_%d" % i for i in range(1, 4)], "iron_light"))


@view("DENKIPASSOPEN")
def denkipassopen(c):
    T.close_bg(c, "garden")
    with c.at(350, 300, 1.9):
        c.crect(0, 0, 220, 260, "iron", sw=3, r=8)
        c.crect(0, 0, 190, 230, "#14161a", sw=2, r=6)
    item(c, 24, 350, 330, 100, 100)


@view("MARUTANA")
def marutana(c):
    T.close_bg(c, "garden")
    with c.at(350, 300, 2.0):
        T.round_shelf(c)
    c.mark("AAAMarutanaup", 350, 300, 300, 300)
    # the handles in their sockets, small: the brass one left, the tasselled one right
    d = T.ROUND_SHELF_SOCKET * 2.0
    overlay(c, "TotteHiki_Go", 350 - d, 300, 30, 30, lambda o: small_handle(o, False))
    overlay(c, "Totte2Hiki_Go", 350 + d, 300, 30, 30, lambda o: small_handle(o, True))


def small_handle(o, tassel):
    """handle_in_socket() at a third of its size."""
    with o.at(0, 0, 30 / 90):
        handle_in_socket(o, tassel)


@view("MARUTANAUP")
def marutanaup(c):
    """The round shelf's doors close up, as the garden's close-up draws them: a socket in each door
    (the brass handle goes left, the tasselled one right)."""
    T.close_bg(c, "garden")
    with c.at(350, 300, 2.0):
        T.round_shelf(c)
    d = T.ROUND_SHELF_SOCKET * 2.0
    for x, op, name in ((350 - d, "ATotte_ari", "Totte_Go"), (350 + d, "ATotte_ari_2", "Totte2_Go")):
        c.mark(op, x, 300, 110, 110)
        overlay(c, name, x, 300, 90, 90, (lambda tassel: lambda o: handle_in_socket(o, tassel))(name == "Totte2_Go"))


def handle_in_socket(o, tassel):
    """A door handle with its peg in the socket, seen from the front: its round foot and the grip
    bar across it, as the handle items are drawn; the second one keeps its red tassel."""
    o.circle(45, 45, 30, "gold_dark", sw=3)
    o.rect(8, 37, 74, 16, "brass", sw=2.5, r=8)
    o.circle(45, 45, 8, "brass", sw=2)
    if tassel:
        o.path("M 78 48 Q 84 60 80 70", None, "red", sw=3)
        o.path("M 80 68 l -6 18 l 12 0 Z", "red", sw=2)


# The coin box's answer (lock 12), button 1 the big coin: the shelf's row and its close-up draw it.
COIN_ORDER = [tap == 1 for tap in G.solution("kTika1", "puzzles/sequences.cpp")]


def coin_row(c, x0, dx, big_r, small_r, base):
    """The coins of the coin box's answer in a row from x0, big and small, standing on y = base."""
    for i, big in enumerate(COIN_ORDER):
        r = big_r if big else small_r
        with c.at(x0 + i * dx, base - r):
            T.coin(c, r, big)


def round_shelf_opened(c):
    """The round shelf's close-up with its doors open: the coins of the coin box's answer and the
    lantern box on the shelf (also the garden's look of the opened shelf)."""
    with c.at(350, 300, 2.0):
        T.round_shelf(c, doors_open=True)
    coin_row(c, 190, 38, 18, 10, 292)
    with c.at(470, 240, 0.4):
        T.chest(c, 220, 180, "shoji_glow", "red", "crescent")


@view("MARUTANAOPEN")
def marutanaopen(c):
    T.close_bg(c, "garden")
    round_shelf_opened(c)
    c.mark("AAAZeni", 285, 255, 240, 90)
    c.mark("AAATyotinpass", 470, 240, 100, 80)


@view("ZENI")
def zeni(c):
    T.close_bg(c, "wood")
    # the shrine shelf's coin box: its big and small button in the order they open it
    coin_row(c, 100, 100, 44, 26, 344)


@view("TYOTIN")
def tyotin(c):
    T.close_bg(c, "night")
    c.line(350, 0, 350, 80, "ink", sw=3)
    with c.at(350, 310, 2.6):
        T.paper_lantern(c)
    for i, s in enumerate(target_symbols("change6")):
        symbol(c, s, 200 + i * 100, 310, 36, "red", sw=3)


@view("TYOTINPASS")
def tyotinpass(c):
    L.closed_box(c, "round_shelf", "shoji_glow", "red", "crescent", "AAATyotinpassup")


@view("TYOTINPASSUP")
def tyotinpassup(c):
    L.housing_view(c, "shoji_glow", "red", "crescent", "AButton_Pass_Open13",
                   lambda c: L.dials(c, "change6", ["AAPush_Change6_%d" % i for i in range(1, 5)], "red"))


@view("TYOTINPASSOPEN")
def tyotinpassopen(c):
    L.open_box(c, "round_shelf", "shoji_glow", "red")
    item(c, 18, 350, 340, 140, 90)


@view("ISUHAKO")
def isuhako(c):
    T.close_bg(c, "garden")
    with c.at(350, 520, 2.2):
        T.chair_box(c)
    # a pull on the lid's front edge: the lid lifts (a tap on the box opens it)
    for x in (322, 378):
        c.rect(x - 4, 200, 8, 14, "brass", sw=2)
    c.crect(350, 220, 80, 14, "brass", sw=2, r=6)
    c.circle(560, 300, 12, "iron_light", sw=3)
    c.line(560, 300, 590, 270, "iron_light", sw=6)
    # one control opens the box and pulls the nail: it reaches over the nail's head and its bent end
    c.mark("AAAIsuhakoopen", 370, 300, 440, 260)
    c.mark("Akugi_ari", 370, 300, 440, 260)
    overlay(c, "Kugi1_Go", 560, 300, 40, 40, lambda o: o.circle(20, 20, 10, "#1c140e", sw=2))


@view("ISUHAKOOPEN")
def isuhakoopen(c):
    T.close_bg(c, "garden")
    with c.at(350, 560, 2.2):
        T.chair_box(c, open_=True)
    item(c, 19, 350, 250, 120, 90)
    item(c, 21, 190, 262, 110, 64)
    item(c, 20, 510, 262, 90, 64)


@view("HUNE")
def hune(c):
    T.garden_bg(c, 180)
    T.water(c, 0, 300, 700, 300)
    c.rect(0, 270, 700, 34, "stone_dark", stroke=None)
    with c.at(350, 440, 1.3):
        T.boat(c)
    # one control over the water at the boat and the hull: with the empty ladle it draws water,
    # else it looks into the boat; the oar's row control stays clear of it at the right
    c.mark("AAAHuneup", 350, 404, 420, 180)
    c.mark("AKumi_ari", 350, 404, 420, 180)
    overlay(c, "Hune_Go", 350, 420, 600, 200, fixed_boat)
    c.mark("AAAKogi", 615, 350, 100, 80)
    item(c, 11, 100, 250, 80, 80)


def fixed_boat(o):
    """The mended boat with its oar, whose blade stands up at the right for rowing."""
    with o.at(o.w / 2, 120, 1.3):
        T.boat(o, fixed=True)
    # the oar rests in the boat, its blade up at the right where the row control sits
    o.raw('<g transform="translate(455 75) rotate(-32)">')
    T.oar(o, 300)
    o.raw("</g>")


def huneup_view(c, stage):
    """The boat close: the hole, then the plank on it, the nails in it, the nails driven. Each step's
    item goes on the patch in the close-up the step before opened (the back arrow forgets them)."""
    T.close_bg(c, "dark")
    c.rect(0, 0, 700, 600, "water", stroke=None)
    with c.at(350, 330, 1.6):
        T.boat(c, stage=stage)
    if stage < 3:
        c.mark("AAAHuneup%d" % (stage + 1), 350, 335, 200, 120)


for _k in range(4):
    VIEWS["HUNEUP" + ("" if _k == 0 else str(_k))] = (lambda k: (lambda c: huneup_view(c, k)))(_k)


@view("MUKOU")
def mukou(c):
    T.garden_bg(c, 260)
    T.water(c, 0, 535, 700, 65)
    # the gate of the far shore: the door pictures of the game sit on it
    c.rect(60, 90, 260, 370, "wood_dark", sw=4)
    c.rect(40, 70, 300, 30, "wood", sw=3)
    c.mark("DoorMove_Go", 190, 280, 220, 340, min_size=0)
    c.mark("AApushButton_Door", 190, 280, 220, 340)
    with c.at(470, 300, 0.5):
        T.electric_panel(c)
    c.mark("AAADenki", 470, 300, 110, 130)
    # what the close-up DENKI (the box at 2.2) shows once the fuses are in, at this view's 0.5
    overlay(c, "Panel1Hiki_Go", 447, 328, 24, 34, fuse)
    overlay(c, "Panel2Hiki_Go", 493, 328, 24, 34, fuse)
    overlay(c, "Panel3Hiki_Go", 470, 273, 75, 28, lambda o: scaled(o, 330, 124, panel_digits))
    with c.at(610, 380, 0.4):
        T.chest(c, 240, 200, "iron", "brass", "cross")
    c.mark("AAALastPass", 610, 380, 100, 80)
    for n, x in ((25, 120), (28, 260), (29, 420), (30, 540)):
        item(c, n, x, 495, 70, 70)


@view("DENKI")
def denki(c):
    T.close_bg(c, "garden")
    with c.at(350, 300, 2.2):
        T.electric_panel(c)
    c.mark("APanel_ari", 350, 420, 360, 150)
    overlay(c, "Panel1_Go", 247, 421, 106, 150, fuse)
    overlay(c, "Panel2_Go", 453, 421, 106, 150, fuse)
    overlay(c, "Panel3_Go", 350, 179, 330, 124, panel_digits)
    item(c, 26, 90, 520, 80, 80)
    item(c, 27, 610, 520, 80, 80)


def fuse(o):
    """A glass fuse standing in its clips, as the fuse items are drawn: a clear tube with its wire
    between two brass caps."""
    w, h = o.w, o.h
    cap = h * 0.2
    o.rect(w * 0.22, cap - 2, w * 0.56, h - 2 * cap + 4, "#d6eaf2", sw=2, r=3)
    o.line(w / 2, cap, w / 2, h - cap, "iron", sw=max(1.0, w * 0.04))
    o.rect(w * 0.16, 1, w * 0.68, cap, "brass", sw=2, r=2)
    o.rect(w * 0.16, h - cap - 1, w * 0.68, cap, "brass", sw=2, r=2)


def scaled(o, w, h, fn):
    """Draws fn, written for a w × h picture, into this smaller picture."""
    ow, oh = o.w, o.h
    with o.at(0, 0, ow / w):
        o.w, o.h = w, h
        fn(o)
    o.w, o.h = ow, oh


def panel_digits(o):
    o.rect(0, 0, o.w, o.h, "black", sw=2, r=6)
    for i, d in enumerate(G.targets("kChange7", "puzzles/dials.cpp")):
        digit(o, d, o.w / 2 - 90 + i * 90, o.h / 2, 80, on="lamp_on", off="#2c2a22")


@view("LASTPASS")
def lastpass(c):
    def marks(k):
        return lambda c, x, y, r: (c.circle(x, y, r * 0.7, T.TIKA2_COLOURS[k], sw=2),
                                   colour_mark(c, x, y + 2, r * 0.42, T.TIKA2_COLOURS[k]))
    L.housing_view(c, "iron", "brass", "cross", "AButton_Pass_Open17",
                   lambda c: L.tika_buttons(c, ["AAPush_Tika2_%d" % i for i in range(1, 5)],
                                            [marks(k) for k in range(4)], r=50))
