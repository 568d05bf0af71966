"""A tiny SVG canvas for tatami's art: flat shapes, nested placement and named rectangles.

Drawing happens in the picture's own units (x right, y down, origin top-left). `mark` records the
rectangle of something a control will sit on; `layout()` gives them in the game's units: centre
relative to the picture's centre, y up, plus width and height."""
import contextlib
import math

# The palette of the whole game: a Japanese room and garden at dusk.
P = {
    "ink": "#2a1e16",        # every outline
    "plaster": "#d8c39a", "plaster_dark": "#c4ad82", "plaster_shade": "#b39c72",
    "wood": "#7a4e2d", "wood_dark": "#5a3720", "wood_light": "#a06b3e", "wood_pale": "#c08a55",
    "tatami": "#b7b46a", "tatami_dark": "#9d9a55", "tatami_edge": "#3d3a2a",
    "shoji": "#efe4c8", "shoji_glow": "#f4c98e", "paper": "#f3ecd9", "paper_shade": "#e0d6bd",
    "lacquer": "#8e2a22", "lacquer_dark": "#651b16", "gold": "#d4a94a", "gold_dark": "#a67d2c",
    "iron": "#4a4a4e", "iron_light": "#6e6e74", "brass": "#b8913e",
    "sky_top": "#232848", "sky_low": "#5b4a78", "dusk": "#c77a5e",
    "moon": "#f4e8b4", "night_grass": "#3f4d33", "grass_dark": "#2f3a27", "gravel": "#8d8a7e",
    "stone": "#8e8b84", "stone_dark": "#6b6862", "stone_light": "#aaa69c",
    "water": "#34506e", "water_light": "#4e7094", "bamboo": "#6f9a4a", "bamboo_dark": "#4f7533",
    "red": "#c8382e", "orange": "#e08a2e", "yellow": "#e8c83a", "green": "#4f9a4a",
    "blue": "#3a66b0", "purple": "#7a4aa0", "white": "#f6f1e4", "black": "#26221e",
    "lamp_on": "#ffd86a", "lamp_off": "#5b5246", "flame": "#ffb23a", "flame_core": "#fff0a0",
    "cushion": "#7d3b52", "cushion_dark": "#5e2a3c", "indigo": "#2f3f66",
}

# Six colours of the colour tiles, in list order 0 … 5.
TILE_COLOURS = ["red", "orange", "yellow", "green", "blue", "purple"]
TILE_NAMES = ["red", "orange", "yellow", "green", "blue", "purple"]


def col(c):
    return P.get(c, c)


def _attrs(fill=None, stroke="ink", sw=3, extra=""):
    a = []
    a.append('fill="%s"' % (col(fill) if fill else "none"))
    if stroke:
        a.append('stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"'
                 % (col(stroke), sw))
    if extra:
        a.append(extra)
    return " ".join(a)


def f(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


class Canvas:
    def __init__(self, w=700, h=600, bg=None):
        self.w, self.h = w, h
        self.out = []
        self.tf = [(0.0, 0.0, 1.0)]  # translation and scale of the current group
        self.marks = {}
        if bg:
            self.rect(0, 0, w, h, bg, stroke=None)

    # -- placement ---------------------------------------------------------------------------
    @contextlib.contextmanager
    def at(self, x, y, s=1.0):
        tx, ty, ts = self.tf[-1]
        self.tf.append((tx + ts * x, ty + ts * y, ts * s))
        self.out.append('<g transform="translate(%s %s) scale(%s)">' % (f(x), f(y), ("%.4f" % s)))
        try:
            yield
        finally:
            self.out.append("</g>")
            self.tf.pop()

    def g(self, extra):
        """A plain group with extra attributes (opacity ...)."""
        @contextlib.contextmanager
        def cm():
            self.out.append("<g %s>" % extra)
            try:
                yield
            finally:
                self.out.append("</g>")
        return cm()

    def mark(self, key, cx, cy, w, h, min_size=64):
        """Record the rectangle (centre cx, cy; size w, h in local units) under key."""
        tx, ty, ts = self.tf[-1]
        gx, gy, gw, gh = tx + ts * cx, ty + ts * cy, max(ts * w, min_size), max(ts * h, min_size)
        self.marks[key] = (gx, gy, gw, gh)

    def layout(self):
        res = {}
        for k, (x, y, w, h) in self.marks.items():
            res[k] = [round(x - self.w / 2), round(self.h / 2 - y), round(w), round(h)]
        return res

    # -- shapes ------------------------------------------------------------------------------
    def raw(self, s):
        self.out.append(s)

    def rect(self, x, y, w, h, fill=None, stroke="ink", sw=3, r=0, extra=""):
        rr = ' rx="%s"' % f(r) if r else ""
        self.out.append('<rect x="%s" y="%s" width="%s" height="%s"%s %s/>'
                        % (f(x), f(y), f(w), f(h), rr, _attrs(fill, stroke, sw, extra)))

    def crect(self, cx, cy, w, h, fill=None, stroke="ink", sw=3, r=0, extra=""):
        self.rect(cx - w / 2, cy - h / 2, w, h, fill, stroke, sw, r, extra)

    def circle(self, cx, cy, r, fill=None, stroke="ink", sw=3, extra=""):
        self.out.append('<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r),
                                                                 _attrs(fill, stroke, sw, extra)))

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke="ink", sw=3, extra=""):
        self.out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>'
                        % (f(cx), f(cy), f(rx), f(ry), _attrs(fill, stroke, sw, extra)))

    def poly(self, pts, fill=None, stroke="ink", sw=3, closed=True, extra=""):
        p = " ".join("%s,%s" % (f(x), f(y)) for x, y in pts)
        tag = "polygon" if closed else "polyline"
        self.out.append('<%s points="%s" %s/>' % (tag, p, _attrs(fill, stroke, sw, extra)))

    def line(self, x1, y1, x2, y2, stroke="ink", sw=3, extra=""):
        self.out.append('<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>'
                        % (f(x1), f(y1), f(x2), f(y2), _attrs(None, stroke, sw, extra)))

    def path(self, d, fill=None, stroke="ink", sw=3, extra=""):
        self.out.append('<path d="%s" %s/>' % (d, _attrs(fill, stroke, sw, extra)))

    def text(self, x, y, s, size=28, fill="ink", anchor="middle", weight="bold"):
        s = s.replace("&", "&amp;").replace("<", "&lt;")
        self.out.append('<text x="%s" y="%s" font-family="DejaVu Serif, serif" font-size="%s" '
                        'font-weight="%s" text-anchor="%s" fill="%s">%s</text>'
                        % (f(x), f(y), f(size), weight, anchor, col(fill), s))

    def star(self, cx, cy, r, n=5, inner=0.45, fill=None, stroke="ink", sw=3, rot=-90):
        pts = []
        for i in range(2 * n):
            rr = r if i % 2 == 0 else r * inner
            a = math.radians(rot + i * 180 / n)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.poly(pts, fill, stroke, sw)

    def ngon(self, cx, cy, r, n, fill=None, stroke="ink", sw=3, rot=-90):
        pts = [(cx + r * math.cos(math.radians(rot + i * 360 / n)),
                cy + r * math.sin(math.radians(rot + i * 360 / n))) for i in range(n)]
        self.poly(pts, fill, stroke, sw)

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                % (self.w, self.h, self.w, self.h) + "\n".join(self.out) + "\n</svg>\n")
