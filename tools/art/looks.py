"""How the rooms look once the player has changed them: a chest opened, the shoji slid aside, the
candles lit, the closet's door slid open. Each look is a picture laid over part of a view, drawn in
the view's own coordinates (so it repeats the view's drawing at the same places) and cut to its
rectangle; the player's layer (RoomLook, data/scenes/GameScene/room_looks.json written by
tools/gen_looks.py) shows it while the rules' flags say so. The view's own picture keeps the state
at the start of a game.

    LOOKS: name -> Look(view, (x, y, w, h) in the view's pixels, top-left origin, flag, also, unless, draw)
"""
import contextlib
import math
from collections import namedtuple

import gen_common as G
import things as T
import views_room as V
from views_garden import round_shelf_opened

Look = namedtuple("Look", "view rect flag also unless on value draw")
LOOKS = {}


def look(name, view, rect, flag, also=None, unless=None, on=None, value=1):
    """Registers draw(c) as the look `name` of `view`: shown while flag is 1 (and also, not unless);
    flag None: a sign, shown until `unless` is 1. on: an object of the rules drawn over the view
    that the look lies on (and is drawn after), such as the opened painting T2open_Go. value: what
    flag holds while the look shows (a list's entry, "ItemManager.Kokesi_In[0]", holds 1 … 3)."""
    def reg(fn):
        LOOKS[name] = Look(view, rect, flag, also, unless, on, value, fn)
        return fn
    return reg


def lock(n):
    return "MoveManager.t%dopen" % n


def open_chest(c, w, h, body, trim):
    """The box of T.chest() opened, over its whole footprint (w × h centred at the origin), so
    nothing of the closed box shows: the lid raised behind, the dark inside, the hasp hanging."""
    c.poly([(-w / 2, -h / 2 + h * 0.06), (w / 2, -h / 2 + h * 0.06), (w / 2 - w * 0.08, -h / 2 - h * 0.5),
            (-w / 2 + w * 0.08, -h / 2 - h * 0.5)], body, sw=3)
    c.poly([(-w / 2 + w * 0.06, -h / 2 + h * 0.04), (w / 2 - w * 0.06, -h / 2 + h * 0.04),
            (w / 2 - w * 0.12, -h / 2 - h * 0.42), (-w / 2 + w * 0.12, -h / 2 - h * 0.42)],
           "lacquer_dark" if body == "lacquer" else "wood_dark", sw=2)
    c.crect(0, 0, w, h, body, sw=3, r=6)
    c.crect(0, -h * 0.22, w - max(12, w * 0.1), h * 0.4, "#1f1410", sw=2, r=4)
    for sx in (-1, 1):
        c.rect(sx * w / 2 - (12 if sx > 0 else 0), -h / 2, 12, h, trim, sw=2)
    c.crect(0, h * 0.22, w * 0.22, h * 0.24, trim, sw=2, r=3)


def open_panel(c):
    """The electric box (T.electric_panel, 220 × 260) with its door open: the dark inside."""
    c.crect(0, 0, 220, 260, "iron", sw=3, r=8)
    c.crect(0, 0, 190, 230, "#14161a", sw=2, r=6)


def open_box(c, places, box, *size):
    """A box drawn open where its view draws it shut: box(c, *size) (open_chest or open_panel) inside
    the c.at() steps of `places`, each (x, y) or (x, y, scale), the outermost first, as the view
    places the shut box."""
    with contextlib.ExitStack() as steps:
        for p in places:
            steps.enter_context(c.at(*p))
        box(c, *size)


# ---- the red chest (lock 1) --------------------------------------------------------------------

@look("RedChestOpen_Alcove", "KAKEZIKUSP", (30, 310, 170, 165), lock(1))
def red_chest_alcove(c):
    open_box(c, [(110, 470, 0.55), (0, -85)], open_chest, 260, 170, "lacquer", "gold")


@look("RedChestOpen_Wall", "WALL_RIGHT", (45, 290, 85, 90), lock(1))
def red_chest_wall(c):
    open_box(c, [(85, 350, 0.3)], open_chest, 220, 170, "lacquer", "gold")


# ---- the iron safe behind the painting (lock 4) ------------------------------------------------

@look("IronSafeOpen", "EPASSOPEN", (170, 150, 360, 290), lock(4))
def iron_safe(c):
    open_box(c, [(80, 60), (270, 210 + 42, 540 / 380)], open_chest, 200, 170, "iron", "brass")


@look("IronSafeOpen_Wall", "WALL_FRONT", (115, 175, 110, 90), lock(4), also=lock(2), on="T2open_Go")
def iron_safe_wall(c):
    open_box(c, [(170 - 95, 215 - 90), (95, 90 + 18, 190 / 380)], open_chest, 200, 170, "iron", "brass")


# ---- the lacquer box on the desk (lock 8) ------------------------------------------------------

@look("LacquerBoxOpen", "DESK", (420, 55, 180, 175), lock(8))
def lacquer_box(c):
    open_box(c, [(510, 165, 0.62)], open_chest, 260, 190, "lacquer", "gold")


@look("LacquerBoxOpen_Wall", "WALL_FRONT", (400, 360, 80, 60), lock(8))
def lacquer_box_wall(c):
    open_box(c, [(320 + 120, 440 - 38, 0.2)], open_chest, 260, 190, "lacquer", "gold")


# ---- the closet (the screw out of the sliding door's pull) -------------------------------------

# The doorway left open by the slid door shows what the closet's close-up shows, in the same places
# (views_room.closet_doorway): the cushions, the crane box and the money chest, each box drawn open over
# its shut one once its lock is open (a look laid on another look is named after it, so drawn after it).
CLOSET_DOORWAYS = {"WALL_RIGHT": (395, 90, 135, 340), "HUSUMA": (8, 8, 342, 584)}


def closet_inside(c, view):
    x0, y0, w, h = CLOSET_DOORWAYS[view]
    place = V.closet_doorway(x0, y0, w, h)
    c.rect(x0, y0, w, h, "#3d2618", sw=3)
    c.rect(x0, place(0, V.CLOSET_SHELF)[1], w, 18 * place(0, 0)[2], "wood", sw=2)
    V.closet_things(c, place)


@look("ClosetOpen_Wall", "WALL_RIGHT", (393, 88, 140, 344), "ItemManager.nezi_In")
def closet_wall(c):
    # the left door slid behind the right one: the left half of the doorway stands open
    closet_inside(c, "WALL_RIGHT")


@look("ClosetOpen", "HUSUMA", (0, 0, 350, 600), "ItemManager.nezi_In")
def closet(c):
    closet_inside(c, "HUSUMA")


def crane_box_open(c, place):
    x, y, k = V.CLOSET_CRANE_BOX
    open_box(c, [place(x, y), (0, 0, k)], open_chest, 280, 200, "wood_pale", "red")


def money_chest_open(c, place):
    x, y, k = V.CLOSET_MONEY_CHEST
    open_box(c, [place(x, y), (0, 0, k)], open_chest, 300, 200, "wood", "iron_light")


def in_doorway(view, rect, box):
    """The close-up's rectangle `rect` around the box at (x, y) as it lies in the doorway of `view`."""
    x, y = box[:2]
    gx, gy, s = V.closet_doorway(*CLOSET_DOORWAYS[view])(x, y)
    rx, ry, rw, rh = rect
    left, top = math.floor(gx + (rx - x) * s), math.floor(gy + (ry - y) * s)
    return (left, top, math.ceil(gx + (rx + rw - x) * s) - left, math.ceil(gy + (ry + rh - y) * s) - top)


CRANE_BOX_RECT, MONEY_CHEST_RECT = (395, 60, 170, 160), (390, 290, 220, 225)


@look("CraneBoxOpen", "HUSUMAOPEN", CRANE_BOX_RECT, lock(5))
def crane_box(c):
    crane_box_open(c, V.in_closet)


@look("MoneyChestOpen", "HUSUMAOPEN", MONEY_CHEST_RECT, lock(7))
def money_chest(c):
    money_chest_open(c, V.in_closet)


for _view, _name in (("WALL_RIGHT", "ClosetOpen_Wall"), ("HUSUMA", "ClosetOpen")):
    _place = V.closet_doorway(*CLOSET_DOORWAYS[_view])
    look(_name + "_CraneBox", _view, in_doorway(_view, CRANE_BOX_RECT, V.CLOSET_CRANE_BOX), lock(5),
         also="ItemManager.nezi_In")((lambda p: lambda c: crane_box_open(c, p))(_place))
    look(_name + "_MoneyChest", _view, in_doorway(_view, MONEY_CHEST_RECT, V.CLOSET_MONEY_CHEST), lock(7),
         also="ItemManager.nezi_In")((lambda p: lambda c: money_chest_open(c, p))(_place))


# ---- the fan box on the staggered shelves (lock 3) ---------------------------------------------

@look("FanBoxOpen", "TIGAI", (405, 240, 230, 122), lock(3))
def fan_box(c):
    open_box(c, [(520, 320)], open_chest, 220, 74, "wood_pale", "indigo")


@look("FanBoxOpen_Wall", "WALL_BACK", (225, 270, 90, 50), lock(3))
def fan_box_wall(c):
    open_box(c, [(40 + 230, 90 + 212, 0.4)], open_chest, 200, 70, "wood_pale", "indigo")


# ---- the cushion box on the round table (lock 6) -----------------------------------------------

@look("CushionBoxOpen", "MARUDESK", (385, 240, 190, 120), lock(6))
def cushion_box(c):
    with c.at(480, 300):
        T.cushion(c, 180, 110, "cushion", None)
        # the pocket turned out: the folded paper it held lies on top
        c.crect(0, -4, 76, 56, "#1f1410", sw=2, r=6)
        c.crect(0, -4, 60, 42, "paper", sw=2)


@look("CushionBoxOpen_Wall", "WALL_BACK", (542, 411, 76, 34), lock(6))
def cushion_box_wall(c):
    # the back wall's round table as views_room.wall_back() draws the cushion box on it
    with c.at(530 + 50, 440 - 12):
        T.cushion(c, 72, 30, "cushion", None, tassel=False)
        c.crect(0, -1, 30, 15, "#1f1410", sw=1.5, r=3)
        c.crect(0, -1, 24, 11, "paper", sw=1.5)


# ---- the coin box on the god shelf (lock 12) ---------------------------------------------------

@look("CoinBoxOpen", "KAMITANA", (510, 270, 120, 160), lock(12))
def coin_box(c):
    open_box(c, [(570, 380, 0.5)], open_chest, 200, 190, "wood_light", "gold")


@look("CoinBoxOpen_Wall", "WALL_LEFT", (636, 145, 34, 52), lock(12))
def coin_box_wall(c):
    open_box(c, [(595 + 58, 190 - 22, 0.13)], open_chest, 200, 190, "wood_light", "gold")


# ---- the candles and the shoji (lock 9) --------------------------------------------------------

def lit_candles(c, x, y, s, lift):
    """A flame over each wick of T.candle_stand() drawn at (x, y) scaled by s, raised by lift."""
    for cx in T.CANDLE_X:
        with c.at(x + s * cx, y - s * 150 + lift):
            T.flame(c, s)


@look("CandlesLit", "CANDLE", (60, 150, 580, 130), lock(9))
def candles(c):
    # the candle lock opened: the four candles burn from then on (the puzzle's flames go out with
    # its reset 0.18 s after the fourth)
    lit_candles(c, 350, 500, 1.9, 20)


@look("CandlesLit_Wall", "WALL_LEFT", (50, 390, 130, 40), lock(9))
def candles_wall(c):
    lit_candles(c, 115, 470, 0.4, 4)


@look("ShojiOpen", "WALL_LEFT", (198, 88, 304, 344), lock(9))
def shoji_open(c):
    # the right panel slid behind the left: the garden at dusk through the open half
    c.rect(350, 90, 150, 340, "sky_low", sw=3)
    c.rect(350, 90, 150, 190, "sky_top", stroke=None)
    c.circle(455, 150, 18, "moon", stroke=None)
    c.rect(350, 300, 150, 130, "night_grass", stroke=None)
    c.ellipse(425, 360, 60, 16, "water", sw=2)
    for x in (372, 392):
        c.rect(x, 200, 8, 120, "bamboo", sw=1.5)
    c.rect(350, 90, 150, 340, None, "wood_dark", sw=6)
    with c.at(275, 260):
        T.shoji(c, 150, 340, glow=True, rows=6, cols=3)
    with c.at(290, 260):
        T.shoji(c, 150, 340, glow=True, rows=6, cols=3)


# ---- the red doll's cord, cut (the doll taken with the knife) -----------------------------------

def cord_cut(c, x, top, bottom, background):
    """The cord of views_room.red_doll_hanging() from `top` down to the doll's head painted over by the
    view's own background, the cut end frayed."""
    background(c)
    c.line(x, top - 2, x - 3, top + 5, "red", sw=2)
    c.line(x, top - 2, x + 3, top + 4, "red", sw=2)


def _cut(view, x, top, head, background):
    look("CordCut" + ("" if view == "KOKESI" else "_Wall"), view, (x - 6, top - 4, 12, math.ceil(head) - top + 8),
         "ItemManager.haveItem3")(lambda c: cord_cut(c, x, top, head, background))


_cut("KOKESI", 200, V.KOKESI_SHELF + 16, V.red_doll_head(500, 110), lambda c: T.close_bg(c, "plaster", V.KOKESI_FLOOR))
_cut("WALL_LEFT", 545, 382 + 8, V.red_doll_head(420, 64), lambda c: (T.room_wall(c), T.dusk(c)))


# ---- signs where a tap is wanted ---------------------------------------------------------------

def glint(c, x, y, r=16):
    """A four-pointed sparkle: something here takes a tap (with the right item)."""
    q = r * 0.28
    c.path("M %s %s L %s %s L %s %s L %s %s L %s %s L %s %s L %s %s L %s %s Z" % (
        x, y - r, x + q, y - q, x + r, y, x + q, y + q, x, y + r, x - q, y + q, x - r, y, x - q, y - q),
        "yellow", stroke="#8a6a1a", sw=1.5)


@look("BambooJoint", "TAKEUP", (250, 400, 200, 110), None, unless="ItemManager.take_In")
def bamboo_joint(c):
    # the joint the knife goes into, until it is cut
    glint(c, 300, 430, 18)
    glint(c, 412, 478, 13)


@look("BambooJoint_Grove", "TAKE", (300, 330, 90, 70), None, unless="ItemManager.take_In")
def bamboo_joint_grove(c):
    glint(c, 352, 352, 14)


@look("PullsLoose", "HUSUMAUP", (110, 260, 480, 180), "ItemManager.nezi_In")
def pulls_loose(c):
    # the screw is out: the doors slide apart from their pulls
    for tip, d in ((125, 1), (575, -1)):
        c.poly([(tip, 300), (tip + d * 30, 276), (tip + d * 30, 290), (tip + d * 60, 290),
                (tip + d * 60, 310), (tip + d * 30, 310), (tip + d * 30, 324)], "gold", sw=2.5)
    glint(c, 250, 420, 14)
    glint(c, 450, 420, 14)


# Where an item is used the view draws the thing (the screw hole, the wick, the sockets); a glint
# over it says the tap is wanted there, until the item is in. Each: the look's name, its view, the
# glint's centre in the view's pixels, and the flag the use raises.
ITEM_USE_SIGNS = [
    ("SignScrewHole", "HUSUMAUP", (394, 374), "ItemManager.nezi_In"),
    ("SignBoardScrew", "YUKAENEZI", (414, 236), "ItemManager.nezi2_In"),
    ("SignWick", "SENRYOUUP", (404, 356), "ItemManager.fire_In"),
    ("SignSocketLeft", "MARUTANAUP", (231, 261), "ItemManager.totte_In"),
    ("SignSocketRight", "MARUTANAUP", (309, 261), "ItemManager.totte2_In"),
    ("SignChairNail", "ISUHAKO", (578, 268), "ItemManager.kugi1_In"),
    ("SignStoolPlace", "WALL_LEFT", (654, 301), "ItemManager.isu_In"),
    ("SignPondWater", "HUNE", (544, 330), "ItemManager.water_In"),
    ("SignDirtyCard", "HANAHUDA", (590, 229), "ItemManager.yogore_In"),
    ("SignShrineLock", "SAIDAN", (389, 286), "ItemManager.key_In"),
    ("SignFuseLeft", "DENKI", (186, 361), "ItemManager.panel1_In"),
    ("SignFuseRight", "DENKI", (514, 361), "ItemManager.panel2_In"),
]


def _item_use_sign(x, y):
    return lambda c: glint(c, x, y, 15)


for _name, _view, (_x, _y), _flag in ITEM_USE_SIGNS:
    look(_name, _view, (_x - 20, _y - 20, 40, 40), None, unless=_flag)(_item_use_sign(_x, _y))


# ---- the garden -------------------------------------------------------------------------------

@look("StoneBoxOpen", "SOTODESK", (100, 135, 200, 190), lock(10))
def stone_box(c):
    open_box(c, [(200, 250, 0.8)], open_chest, 220, 160, "stone_light", "stone_dark")


@look("StoneBoxOpen_Path", "NIWA1", (62, 322, 80, 75), lock(10))
def stone_box_path(c):
    open_box(c, [(150, 420, 0.8), (-60, -60, 0.5)], open_chest, 160, 120, "stone_light", "stone_dark")


@look("CupTrayOpen", "SOTODESK", (400, 318, 180, 40), lock(11))
def cup_tray(c):
    # the drawer under the cup tray pulled out, empty
    c.crect(490, 338, 170, 34, "lacquer", sw=3, r=4)
    c.crect(490, 336, 146, 20, "#1f1410", sw=2, r=3)


@look("RoundShelfOpen", "MARUTANA", (86, 36, 528, 528), "ItemManager.totte_In", also="ItemManager.totte2_In")
def round_shelf(c):
    # as its opened close-up shows it: the coins and the lantern box on the shelf
    round_shelf_opened(c)


@look("RoundShelfOpen_Door", "MARUTANAUP", (86, 36, 528, 528), "ItemManager.totte_In",
      also="ItemManager.totte2_In", on="Totte2_Go")
def round_shelf_door(c):
    # both handles in: the doors open here too (drawn over the handles: the tasselled one's child)
    round_shelf_opened(c)


@look("RoundShelfOpen_Path", "NIWA1", (346, 156, 148, 148), "ItemManager.totte_In",
      also="ItemManager.totte2_In")
def round_shelf_path(c):
    with c.at(420, 230, 0.55):
        T.round_shelf(c, doors_open=True)


@look("LanternBoxOpen", "MARUTANAOPEN", (420, 170, 100, 110), lock(13))
def lantern_box(c):
    open_box(c, [(470, 240, 0.4)], open_chest, 220, 180, "shoji_glow", "red")


@look("MoonBoxOpen", "SOTOTIGAI", (345, 130, 150, 140), lock(14))
def moon_box(c):
    open_box(c, [(420, 215, 0.5)], open_chest, 260, 200, "indigo", "moon")


@look("ElectricBoxOpen", "SOTOTIGAI", (248, 328, 104, 124), lock(16))
def electric_box(c):
    open_box(c, [(300, 390, 0.45)], open_panel)


@look("MoonBoxOpen_Path", "NIWA2", (565, 150, 64, 60), lock(14))
def moon_box_path(c):
    open_box(c, [(560, 300, 0.45), (70, -265, 0.5)], open_chest, 260, 200, "indigo", "moon")


@look("ElectricBoxOpen_Path", "NIWA2", (517, 204, 54, 62), lock(16))
def electric_box_path(c):
    open_box(c, [(560, 300, 0.45), (-35, -150, 0.45)], open_panel)


@look("BambooCut_Path", "NIWA2", (62, 262, 36, 46), "ItemManager.take_In")
def bamboo_cut_path(c):
    # the middle stalk cut open at its joint, as its close-up shows it (Take_Go)
    c.rect(68, 266, 24, 38, "#e6d9a0", sw=2)
    c.line(68, 285, 92, 285, "bamboo_dark", sw=2)


def chair_box_path(c):
    c.rect(432, 404, 176, 20, "night_grass", stroke=None)  # the shut lid's overhang
    with c.at(520, 520, 0.7):
        T.chair_box(c, open_=True)


# The rules keep no flag for the chair box's lid: it stands open once any of the three things it
# held has been taken (each stays in the bar's record once used).
for _n in (19, 20, 21):
    look("ChairBoxOpen_Path_%d" % _n, "NIWA1", (432, 356, 176, 168),
         "ItemManager.haveItem%d" % _n)(chair_box_path)


# ---- the boat, the cups and the box of the far shore ------------------------------------------

def oar_in_boat(c, x, y, s):
    """The oar the boat's view (Hune_Go) shows in the mended boat, for the boat drawn at (x, y)
    scaled by s: (119, -35) of the boat's own units from its waterline's middle, turned 32 degrees,
    300 long at the boat's 1.3."""
    c.raw('<g transform="translate(%s %s) rotate(-32) scale(%s)">' % (x + 119 * s, y - 34.6 * s, s / 1.3))
    T.oar(c, 300)
    c.raw("</g>")


@look("BoatMended_Garden", "NIWA", (226, 452, 256, 92), "MoveManager.huneOk_In")
def boat_mended_garden(c):
    # the plank nailed over the hole and the oar in it, as the boat's own view (Hune_Go) shows them
    # once it is ready
    with c.at(350, 515, 0.55):
        T.boat(c, fixed=True)
    oar_in_boat(c, 350, 515, 0.55)


@look("CupsFull_Open", "SAKAZUKIPASSOPEN", (55, 270, 590, 90), lock(11))
def cups_full_open(c):
    # the cups keep the water that opened the drawer: those the photograph shows full
    for i, full in enumerate(G.targets("kCupsSolved", "puzzles/toggles.cpp")):
        if full:
            with c.at(105 + i * 98, 330, 1.25):
                T.cup(c, 70, full=True)


@look("CrossBoxOpen", "LASTPASS", (0, 0, 700, 600), lock(17))
def cross_box_open(c):
    # once its buttons have opened it, the box's close-up shows it open and empty
    T.close_bg(c, "garden")
    with c.at(350, 340):
        T.chest_open(c, 380, 260, "iron", "brass")


@look("CrossBoxOpen_Shore", "MUKOU", (555, 295, 110, 130), lock(17))
def cross_box_open_shore(c):
    open_box(c, [(610, 380, 0.4)], open_chest, 240, 200, "iron", "brass")


@look("OarInBoat_Close", "HUNEUP3", (360, 150, 340, 250), "MoveManager.huneOk_In")
def oar_in_boat_close(c):
    oar_in_boat(c, 350, 330, 1.6)


# The spinning top and the daruma the fuse panel's close-up (DENKI) has beside the box, where the far
# shore draws the box (its 2.2 drawn at 0.5 there), until each is taken.
def _beside_panel(n, x, y):
    k = 0.5 / 2.2
    gx, gy, w = 470 + (x - 350) * k, 300 + (y - 300) * k, 28
    look("Item%d_Shore" % n, "MUKOU", (math.floor(gx - w / 2), math.floor(gy - w / 2), w, w), None,
         unless="ItemManager.haveItem%d" % n)(lambda c: _lying_item(c, n, gx - w / 2, gy - w / 2, w))


def _lying_item(c, n, x, y, w):
    import pieces
    with c.at(x, y, w / 100):
        pieces.item_art(c, n)


_beside_panel(26, 90, 520)
_beside_panel(27, 610, 520)


# ---- the paper lamp in the alcove, lit with the matches ---------------------------------------

# the lamp's own close-up: once lit it shows its lit and dark windows, the money chest's clue, as the
# view inside it does (SENRYOUOPEN), rather than the unlit paper it showed before
@look("LampLit_Close", "SENRYOU", (218, 60, 264, 464), "ItemManager.fire_In")
def lamp_close(c):
    with c.at(350, 520, 2.6):
        T.andon(c, lit=True, pattern=G.targets("kTentou1", "puzzles/toggles.cpp"))


@look("LampLit_Wall", "WALL_RIGHT", (304, 314, 36, 59), "ItemManager.fire_In")
def lamp_wall(c):
    # the glow its close-ups show (FireHiki_Go in the alcove), on the small lamp of the right wall
    c.rect(304, 314, 36, 59, "lamp_on", stroke=None, extra='opacity="0.85"')


# ---- the doll stands (what the stands' close-up shows, on the shelves and on the back wall) ------

# Each stand's doll, from what the rules keep for it (Kokesi_In[s]: 1, 2, 3 for items 3, 4, 5), drawn
# where the shelves' close-up and the back wall draw the stand, with the stand under it.
STAND_PLACES = {
    "TIGAI": [[(x, 470, 0.7)] for x in (190, 350, 510)],
    "WALL_BACK": [[(40, 90), (150, 300, 0.35), (x, 0)] for x in (-150, 0, 150)],
}


def _stand_rect(places):
    x, y, s = 0.0, 0.0, 1.0
    for p in places:
        x, y = x + p[0] * s, y + p[1] * s
        s *= p[2] if len(p) > 2 else 1
    return (math.floor(x - 54 * s), math.floor(y - 150 * s), math.ceil(108 * s) + 1, math.ceil(162 * s) + 1)


def _doll_on_stand(places, item):
    def draw(c):
        with contextlib.ExitStack() as steps:
            for p in places:
                steps.enter_context(c.at(*p))
            T.doll_stand(c, item)
    return draw


for _view, _stands in STAND_PLACES.items():
    for _s, _places in enumerate(_stands):
        for _v, _item in ((1, 3), (2, 4), (3, 5)):
            look("Doll%d_Stand%d%s" % (_item, _s + 1, "" if _view == "TIGAI" else "_Wall"), _view,
                 _stand_rect(_places), "ItemManager.Kokesi_In[%d]" % _s, value=_v)(_doll_on_stand(_places, _item))
