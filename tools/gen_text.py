#!/usr/bin/env python3
"""Text pictures: every string the player reads, in every language, drawn as an SVG of glyph
outlines, so the window (librsvg) and the browser draw the same text and no font is needed when
the game runs. The browser build carries only the glyphs its strings use: each picture holds the
outlines of its own characters and nothing else.

    python3 tools/gen_text.py            # writes data/pictures/text/<lang>/<key>.svg
    python3 tools/gen_text.py --check    # writes nothing; fails when a picture is missing or stale

data/strings/<lang>.json maps keys ("hint.lock2.where") to text; data/strings/layout.json gives,
by the longest key prefix, the box (width, height in canvas units), the font size, the number of
lines and the colour; a style marked "inline" is drawn inside another picture by the tool
that draws that (tools/art/house_ad.py), not as a picture of its own. A key "a.b.c" becomes data/pictures/text/<lang>/a/b/c.svg, of the box's
size. Text is wrapped at spaces (Japanese at any character but before closing punctuation) and
centred. A string whose lines do not fit its box is an error naming the key and both widths; the
generator writes nothing then. Each picture records what its text measures in data-ink="w h", which
tests/player/text_test.cpp checks against the box again.

Needs python3-fonttools and the fonts named in layout.json (tools/install-deps.sh). Output is
byte-stable: the same strings give the same files.
"""
import json
import os
import sys

from fontTools.ttLib import TTFont
from fontTools.pens.svgPathPen import SVGPathPen

import gen_common as G

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STRINGS = os.path.join(ROOT, "data", "strings")
OUT = os.path.join(ROOT, "data", "pictures", "text")
LANGS = ["en", "ja"]
NO_BREAK_BEFORE = set("、。，．・：；？！ー」』）〉》】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ,.;:!?)")


class Face:
    def __init__(self, path):
        self.font = TTFont(path, lazy=True)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.upem = self.font["head"].unitsPerEm
        self.paths = {}

    def has(self, ch):
        return ord(ch) in self.cmap

    def advance(self, ch):
        return self.glyphs[self.cmap[ord(ch)]].width

    def path(self, ch):
        name = self.cmap[ord(ch)]
        if name not in self.paths:
            pen = SVGPathPen(self.glyphs, lambda v: "%d" % round(v))
            self.glyphs[name].draw(pen)
            self.paths[name] = pen.getCommands()
        return name, self.paths[name]


class Fonts:
    def __init__(self, layout):
        self.faces = {}
        self.order = {lang: [self.face(p) for p in layout["fonts"][lang]] for lang in LANGS}

    def face(self, path):
        if path not in self.faces:
            self.faces[path] = Face(path)
        return self.faces[path]

    def pick(self, lang, ch):
        for f in self.order[lang]:
            if f.has(ch):
                return f
        return None


def style_of(layout, key):
    best = None
    for s in layout["styles"]:
        if key.startswith(s["prefix"]) and (best is None or len(s["prefix"]) > len(best["prefix"])):
            best = s
    return best


def measure(fonts, lang, text, size):
    w = 0.0
    for ch in text:
        f = fonts.pick(lang, ch)
        if f is None:
            raise ValueError("no font of %s draws %r" % (lang, ch))
        w += f.advance(ch) * size / f.upem
    return w


def tokens(lang, text):
    """Pieces a line may break between: words with their space (Latin), characters (Japanese)."""
    out, cur = [], ""
    for ch in text:
        if ch == " ":
            out.append(cur + " ")
            cur = ""
        elif ord(ch) > 0x2e7f:
            if cur:
                out.append(cur)
                cur = ""
            if ch in NO_BREAK_BEFORE and out:
                out[-1] += ch
            else:
                out.append(ch)
        else:
            if ch in NO_BREAK_BEFORE and not cur and out and not out[-1].endswith(" "):
                out[-1] += ch
            else:
                cur += ch
    if cur:
        out.append(cur)
    return out


def wrap(fonts, lang, text, size, width):
    lines = []
    for para in text.split("\n"):
        line = ""
        for t in tokens(lang, para):
            if line and measure(fonts, lang, (line + t).rstrip(), size) > width:
                lines.append(line.rstrip())
                line = t.lstrip()
            else:
                line += t
        lines.append(line.rstrip())
    return lines


def picture(fonts, lang, key, text, style, ids=""):
    w, h = style["box"]
    size = style["size"]
    pad = style.get("pad", 6)
    lines = wrap(fonts, lang, text, size, w - 2 * pad)
    lh = size * style.get("leading", 1.3)
    ink_w = max(measure(fonts, lang, l, size) for l in lines)
    ink_h = lh * (len(lines) - 1) + size
    problems = []
    if ink_w > w - 2 * pad + 0.01:
        problems.append("%s (%s): a word of %.0f units is wider than its box's %d" % (key, lang, ink_w, w - 2 * pad))
    if len(lines) > style["lines"] or ink_h > h + 0.01:
        problems.append("%s (%s): %d lines, %.0f units high; its box holds %d lines in %d" %
                        (key, lang, len(lines), ink_h, style["lines"], h))
    defs, uses = {}, []
    top = (h - ink_h) / 2 + size * 0.8
    for i, line in enumerate(lines):
        lw = measure(fonts, lang, line, size)
        align = style.get("align", "middle")
        x = pad if align == "start" else (w - lw) / 2
        y = top + i * lh
        for ch in line:
            f = fonts.pick(lang, ch)
            s = size / f.upem
            if ch != " ":
                name, d = f.path(ch)
                gid = "%sg%d_%s" % (ids, list(fonts.faces.values()).index(f), name)
                if d:
                    defs[gid] = d
                    uses.append('<use href="#%s" transform="translate(%.2f %.2f) scale(%.5f -%.5f)"/>' %
                                (gid, x, y, s, s))
            x += f.advance(ch) * s
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
           'data-ink="%.1f %.1f">' % (w, h, w, h, ink_w, ink_h)]
    out.append("<!-- %s -->" % G.note("tools/gen_text.py", "the words in data/strings/%s.json and the "
                                      "boxes in data/strings/layout.json" % lang))
    out.append("<defs>")
    for gid in sorted(defs):
        out.append('<path id="%s" d="%s"/>' % (gid, defs[gid]))
    out.append("</defs>")
    out.append('<g fill="%s">' % style.get("color", "#f3ecd9"))
    out.extend(uses)
    out.append("</g>")
    out.append("</svg>")
    return "\n".join(out) + "\n", problems


def main():
    check = "--check" in sys.argv[1:]
    with open(os.path.join(STRINGS, "layout.json"), encoding="utf-8") as f:
        layout = json.load(f)
    fonts = Fonts(layout)
    strings = {}
    for lang in LANGS:
        with open(os.path.join(STRINGS, lang + ".json"), encoding="utf-8") as f:
            strings[lang] = {k: v for k, v in json.load(f).items() if k != "comment"}
    problems = []
    for lang in LANGS[1:]:
        for k in sorted(set(strings[LANGS[0]]) ^ set(strings[lang])):
            problems.append("%s is in one strings file but not in the other (%s)" % (k, lang))
    files = {}
    for lang in LANGS:
        for key, text in sorted(strings[lang].items()):
            style = style_of(layout, key)
            if style is None:
                problems.append("%s (%s): no style in layout.json covers this key" % (key, lang))
                continue
            if style.get("inline"):  # drawn inside another picture, by the tool that draws it
                _, p = picture(fonts, lang, key, text, style)
                problems += p
                continue
            svg, p = picture(fonts, lang, key, text, style)
            problems += p
            files[os.path.join(OUT, lang, *key.split(".")) + ".svg"] = svg
    if problems:
        for p in problems:
            print("gen_text: " + p, file=sys.stderr)
        return 1
    stale = []
    for path, svg in sorted(files.items()):
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == svg:
            continue
        stale.append(path)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(svg)
    extra = []
    for d, _, names in os.walk(OUT):
        for n in names:
            p = os.path.join(d, n)
            if p not in files:
                extra.append(p)
                if not check:
                    os.remove(p)
    if check and (stale or extra):
        for p in stale:
            print("gen_text: stale or missing: " + os.path.relpath(p, ROOT), file=sys.stderr)
        for p in extra:
            print("gen_text: no string gives " + os.path.relpath(p, ROOT), file=sys.stderr)
        return 1
    print("gen_text: %d pictures, %d written, %d removed" % (len(files), 0 if check else len(stale),
                                                             0 if check else len(extra)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
