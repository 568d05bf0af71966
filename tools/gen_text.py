#!/usr/bin/env python3
"""Text pictures: every string the player reads, in every language, drawn as an SVG of glyph
outlines, so the window (librsvg) and the browser draw the same text and no font is needed when
the game runs. The browser build carries only the glyphs its strings use: each picture holds the
outlines of its own characters and nothing else.

    python3 tools/gen_text.py            # writes data/pictures/text/<lang>/<key>.svg
    python3 tools/gen_text.py --check    # writes nothing; fails when a picture is missing or stale
    python3 tools/gen_text.py --self-test  # the line breaker's own cases

data/strings/<lang>.json maps keys ("hint.lock2.where") to text; data/strings/layout.json gives,
by the longest key prefix, the box (width, height in canvas units), the font size, the number of
lines and the colour; a style marked "inline" is drawn inside another picture by the tool
that draws that (tools/art/house_ad.py), not as a picture of its own. A key "a.b.c" becomes data/pictures/text/<lang>/a/b/c.svg, of the box's
size. A style with "at" is enlarged by the text-size setting: its strings are drawn again at each
size there (130, 160 per cent: the font size times that, in the box and lines "at" gives), as
data/pictures/text/<lang>-<size>/<key>.svg, and fitted to that box the same way. English is wrapped at spaces; Japanese between phrases, and between characters where the
phrases need more lines than the box holds, never against kinsoku (no line starts with 。、」）ー,
none ends with 「（). Lines are centred. A string whose lines do not fit its box is an error naming the key, the language, the
size and both widths; the generator writes nothing then. Each picture records what its text measures in data-ink="w h";
tests/player/text_test.cpp measures the drawn ink itself (librsvg) against the box.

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
# The text sizes above 100 per cent the settings offer, for the styles marked "at".
LARGER = [130, 160]
# Japanese line breaking (kinsoku): no line starts with a closing mark, a small kana or the long
# vowel mark, and none ends with an opening bracket. The middle dot joins what it stands between.
NO_BREAK_BEFORE = set("、。，．・：；？！ー」』）〉》】〕］｝ゝゞヽヾ々…‥"
                      "ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ,.;:!?)")
NO_BREAK_AFTER = set("「『（〈《【〔［｛・(")
# Japanese uses its own middle dot in titles ("ヒント・答え"); the Latin one is a slip of the keyboard.
NOT_IN_JAPANESE = {"\u00b7": "・", "\u2022": "・"}


class Face:
    def __init__(self, path):
        # "file.ttc#0": the first font of a collection (Noto Serif CJK JP in NotoSerifCJK-Bold.ttc)
        file, _, number = path.partition("#")
        self.font = TTFont(file, lazy=True, fontNumber=int(number or 0))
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


def words(text):
    """Pieces a Latin line may break between: words with the space after them."""
    out, cur = [], ""
    for ch in text:
        cur += ch
        if ch == " ":
            out.append(cur)
            cur = ""
    if cur:
        out.append(cur)
    return out


def kind(ch):
    """What a character is, for finding where the phrases of a Japanese line begin."""
    o = ord(ch)
    if ch == " ":
        return "space"
    if ch == "・":
        return "join"
    if ch in NO_BREAK_AFTER:
        return "open"
    if 0x3041 <= o <= 0x309f:
        return "hira"
    if 0x30a0 <= o <= 0x30ff:
        return "kata"
    if 0x4e00 <= o <= 0x9fff or ch in "々〆":
        return "kanji"
    if ch in NO_BREAK_BEFORE:
        return "close"
    return "latin"


def may_break(a, b):
    """Whether a Japanese line may end after a and the next begin with b (kinsoku)."""
    return (b not in NO_BREAK_BEFORE and a not in NO_BREAK_AFTER and b != " ") or a == " "


# The kana that end a phrase before the next word: the particles and the te-form ("鍵を選んで祠の").
# Other kana before a kanji are most often inside the word itself (取っ手, 引き出し, ひし形).
PHRASE_END_KANA = set("をにはがのでともへやてた")


def phrase_starts(a, b):
    """Whether b begins a new phrase after a: after a space or a closing mark, before an opening
    bracket, where a particle meets the next word, and where kana meet katakana or Latin.
    "右の壁の床の間に、" gives 右の|壁の|床の間に、."""
    if not may_break(a, b):
        return False
    ka, kb = kind(a), kind(b)
    if ka in ("space", "close") or kb == "open":
        return True
    return ka == "hira" and (kb in ("kata", "latin") or (kb == "kanji" and a in PHRASE_END_KANA))


def cut(text, starts):
    """text in pieces, a new one begun at each character b where starts(a, b) with a before it."""
    out = []
    for i, ch in enumerate(text):
        if i and not starts(text[i - 1], ch):
            out[-1] += ch
        else:
            out.append(ch)
    return out


def phrases(text):
    """The pieces a Japanese line prefers to break between: its phrases."""
    return cut(text, phrase_starts)


def characters(piece):
    """A piece too wide for a line, cut where kinsoku allows: between any two characters but
    before a closing mark or after an opening one."""
    return cut(piece, may_break)


def fill(fonts, lang, pieces, size, width):
    """Greedy lines over pieces; a piece wider than a whole line is cut into characters."""
    lines, line = [], ""
    queue = list(pieces)
    while queue:
        t = queue.pop(0)
        if measure(fonts, lang, (line + t).rstrip(), size) <= width:
            line += t
        elif line:
            lines.append(line.rstrip())
            line = ""
            queue.insert(0, t.lstrip())
        elif lang == "ja" and len(characters(t)) > 1:
            queue[0:0] = characters(t)
        else:  # one word wider than the line: it stands alone, and the check below reports it
            lines.append(t.rstrip())
    if line or not lines:
        lines.append(line.rstrip())
    return lines


def wrap(fonts, lang, text, size, width, max_lines=None):
    """The lines of text in a box width wide. Japanese breaks between phrases; where that needs
    more lines than the box holds, between characters (kinsoku still kept)."""
    lines = []
    for para in text.split("\n"):
        if lang != "ja":
            lines += fill(fonts, lang, words(para), size, width)
            continue
        by_phrase = fill(fonts, lang, phrases(para), size, width)
        by_char = fill(fonts, lang, characters(para), size, width)
        lines += by_char if max_lines and len(by_phrase) > max_lines >= len(by_char) else by_phrase
    return lines


def kinsoku_faults(lines):
    """What breaks a Japanese line-breaking rule in these lines, in words."""
    out = []
    for i, line in enumerate(lines):
        if i > 0 and line and line[0] in NO_BREAK_BEFORE:
            out.append("line %d starts with %s" % (i + 1, line[0]))
        if i < len(lines) - 1 and line and line[-1] in NO_BREAK_AFTER:
            out.append("line %d ends with %s" % (i + 1, line[-1]))
    return out


def at_size(style, percent):
    """The style as the text-size setting draws it at `percent`: the font size times that, in the
    box and lines its "at" gives for that size."""
    if percent == 100:
        return style
    big = dict(style)
    big.update(style["at"][str(percent)])
    big["size"] = round(style["size"] * percent / 100)
    return big


def picture(fonts, lang, key, text, style, ids="", where=None):
    """The picture of one string and what keeps it from fitting its box. `where` names it in those
    messages: "key (lang)", or "key (lang, 160 %)" at a larger text size."""
    where = where or "%s (%s)" % (key, lang)
    w, h = style["box"]
    size = style["size"]
    pad = style.get("pad", 6)
    lines = wrap(fonts, lang, text, size, w - 2 * pad, style["lines"])
    lh = size * style.get("leading", 1.3)
    ink_w = max(measure(fonts, lang, l, size) for l in lines)
    ink_h = lh * (len(lines) - 1) + size
    problems = []
    if ink_w > w - 2 * pad + 0.01:
        problems.append("%s: a word of %.0f units is wider than its box's %d" % (where, ink_w, w - 2 * pad))
    if len(lines) > style["lines"] or ink_h > h + 0.01:
        problems.append("%s: %d lines, %.0f units high; its box holds %d lines in %d" %
                        (where, len(lines), ink_h, style["lines"], h))
    if lang == "ja":
        problems += ["%s: %s" % (where, f) for f in kinsoku_faults(lines)]
        problems += ["%s: %r where Japanese writes %s" % (where, c, j)
                     for c, j in NOT_IN_JAPANESE.items() if c in text]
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


# The line breaker's own cases: text, the line's width in characters of the test size (a full-width
# character is one), the lines the box holds, and the lines expected ("|" between them).
BREAK_CASES = [
    # between phrases, not inside a word: the old breaker left す。 alone on the second line
    ("鍵を選んで祠の扉をタップします。", 12, 6, "鍵を選んで祠の扉を|タップします。"),
    ("右の壁の床の間に、金のダイヤルが三つある赤い箱があります。", 17, 6,
     "右の壁の床の間に、金のダイヤルが|三つある赤い箱があります。"),
    ("真鍮の取っ手と引き出し", 4, 6, "真鍮の|取っ手と|引き出し"),
    # a closing mark never starts a line, an opening bracket never ends one
    ("「鍵」", 1, 6, "「鍵」"),
    ("あいうえお「かき」", 6, 6, "あいうえお|「かき」"),
    ("あいうえおかきくけこ。", 10, 6, "あいうえおかきくけ|こ。"),
    # a phrase wider than the line is cut between characters, kinsoku kept (no line starts with ー)
    ("プライバシーポリシー", 5, 6, "プライバ|シーポリ|シー"),
    # phrases that need more lines than the box holds give way to characters
    ("左の壁の開いた障子から、池のある庭へ出ます。", 12, 6, "左の壁の開いた障子から、|池のある庭へ出ます。"),
    ("ねこの漢字の言葉の", 5, 2, "ねこの漢字|の言葉の"),
    ("ねこの漢字の言葉の", 5, 6, "ねこの|漢字の|言葉の"),
    # the middle dot joins its neighbours
    ("ヒント・答え", 3, 6, "ヒン|ト・答|え"),
]


def self_test(fonts):
    """Runs the line breaker over its own cases and shows that the checks find planted faults;
    prints each failure and returns how many there were."""
    failed = 0
    size = 10
    full = measure(fonts, "ja", "あ", size)
    for text, chars, max_lines, want in BREAK_CASES:
        got = "|".join(wrap(fonts, "ja", text, size, chars * full + 0.01, max_lines))
        if got != want:
            print("gen_text: %s at %d characters: %s, expected %s" % (text, chars, got, want), file=sys.stderr)
            failed += 1
    planted = [(["鍵を取りま", "。"], "line 2 starts with 。"), (["鍵を「", "取る」"], "line 1 ends with 「"),
               (["ヒューズ", "ーです"], "line 2 starts with ー")]
    for lines, want in planted:
        if want not in kinsoku_faults(lines):
            print("gen_text: the kinsoku check misses %r in %s" % (want, lines), file=sys.stderr)
            failed += 1
    style = {"box": [200, 40], "size": 20, "lines": 1}
    if not any("·" in p for p in picture(fonts, "ja", "t", "ヒント · 答え", style)[1]):
        print("gen_text: a Latin middle dot in Japanese is not reported", file=sys.stderr)
        failed += 1
    # A string that fits at 100 % but not in its box at 160 % is reported with its key, language and size.
    style = {"box": [200, 40], "size": 20, "lines": 1, "at": {"160": {"box": [200, 40], "lines": 1}}}
    small = picture(fonts, "en", "t", "Sound effects", at_size(style, 100))[1]
    big = picture(fonts, "en", "t", "Sound effects", at_size(style, 160), where="t (en, 160 %)")[1]
    if small or not any(p.startswith("t (en, 160 %)") for p in big):
        print("gen_text: a string too large for its box at 160 %% is not reported: %s %s" % (small, big),
              file=sys.stderr)
        failed += 1
    print("gen_text: %d line-breaking cases, %d failed" % (len(BREAK_CASES) + len(planted) + 2, failed))
    return failed


def main():
    check = "--check" in sys.argv[1:]
    with open(os.path.join(STRINGS, "layout.json"), encoding="utf-8") as f:
        layout = json.load(f)
    fonts = Fonts(layout)
    if "--self-test" in sys.argv[1:]:
        return 1 if self_test(fonts) else 0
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
            for percent in LARGER if "at" in style else ():
                if str(percent) not in style["at"]:
                    problems.append("%s (%s, %d %%): its style %r has no box at this size" %
                                    (key, lang, percent, style["prefix"]))
                    continue
                svg, p = picture(fonts, lang, key, text, at_size(style, percent),
                                 where="%s (%s, %d %%)" % (key, lang, percent))
                problems += p
                files[os.path.join(OUT, "%s-%d" % (lang, percent), *key.split(".")) + ".svg"] = svg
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
