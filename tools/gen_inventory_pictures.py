#!/usr/bin/env python3
"""Writes the inventory's placeholder pictures until the drawn art replaces them:
data/pictures/items/ (bar icons, close-up pictures, doll stands, objects shown from the flags) and
data/pictures/ui/bar/ (bar, covers, selection frame, close-up panel). Every state gets a picture of
its own, so a picture test can never confuse two states. Existing files are overwritten."""
import colorsys, os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PIC = os.path.join(ROOT, "data/pictures")

# The objects shown from the object flags, one picture per rule (the Hiki copies share it).
PLACED = ["Rakugaki", "Totte", "Totte2", "Wine", "Penti", "Fire", "Fire2", "Yogore", "Tama", "Tama2",
          "Tama3", "Panel1", "Panel2", "Panel3", "Panel2_1", "Panel2_2", "Panel2_3", "Nezi", "Nezi2",
          "Take", "Saidan1", "Saidan2", "SaidanOk", "Key", "Kugi1", "Kugi2", "Isu"]


def colour(i, n, light=0.55):
    r, g, b = colorsys.hls_to_rgb(i / n, light, 0.6)
    return "#%02x%02x%02x" % (int(r * 255), int(g * 255), int(b * 255))


def svg(body, size=100):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}">\n{body}</svg>\n')


def label(text, size, y=None, fill="#1e1a14"):
    y = size * 0.62 if y is None else y
    return (f'  <text x="{size / 2}" y="{y}" font-family="sans-serif" font-size="{size * 0.32}" '
            f'text-anchor="middle" fill="{fill}">{text}</text>\n')


def write(rel, text):
    path = os.path.join(PIC, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    # The bar icon of item N, also the item as it lies in its view.
    for n in range(1, 31):
        write(f"items/item{n:02d}", svg(
            f'  <circle cx="50" cy="50" r="44" fill="{colour(n, 30)}" stroke="#3c3020" stroke-width="4"/>\n'
            + label(str(n), 100)))
    write("items/slot_empty", svg('  <rect x="4" y="4" width="92" height="92" rx="8" fill="#e8e0cc" '
                                  'stroke="#b4a888" stroke-width="4"/>\n'))
    # Close-up pictures: entry N shows item N; 37 item 11 with water; 38, 39 the second pictures.
    for n in list(range(1, 31)) + [37, 38, 39]:
        fill = colour(n if n <= 30 else {37: 11, 38: 1, 39: 2}[n], 30, 0.7)
        mark = {37: "11~", 38: "1b", 39: "2b"}.get(n, str(n))
        write(f"items/about/{n:02d}", svg(
            f'  <rect x="10" y="10" width="180" height="180" rx="16" fill="{fill}" stroke="#3c3020" '
            f'stroke-width="6"/>\n' + label(mark, 200), 200))
    write("items/about/none", svg('  <rect x="10" y="10" width="180" height="180" rx="16" fill="#f4efe2" '
                                  'stroke="#b4a888" stroke-width="6"/>\n', 200))
    # Doll stands: empty, or the doll of item 3, 4 or 5.
    write("items/stand_empty", svg('  <rect x="20" y="80" width="60" height="14" fill="#6e5030"/>\n'))
    for v, item in ((1, 3), (2, 4), (3, 5)):
        write(f"items/stand_doll{v}", svg(
            '  <rect x="20" y="80" width="60" height="14" fill="#6e5030"/>\n'
            f'  <ellipse cx="50" cy="52" rx="18" ry="28" fill="{colour(item, 30)}" stroke="#3c3020" '
            'stroke-width="3"/>\n  <circle cx="50" cy="22" r="12" fill="#f0d8b0" stroke="#3c3020" '
            f'stroke-width="3"/>\n' + label(str(item), 100, 64)))
    for i, name in enumerate(PLACED):
        write(f"items/placed/{name}", svg(
            f'  <rect x="6" y="6" width="88" height="88" fill="{colour(i, len(PLACED), 0.45)}" '
            'fill-opacity="0.85" stroke="#1e1a14" stroke-width="3"/>\n'
            f'  <text x="50" y="56" font-family="sans-serif" font-size="13" text-anchor="middle" '
            f'fill="#ffffff">{name}</text>\n'))
    # The bar and its parts.
    write("ui/bar/back", svg('  <rect width="100" height="100" fill="#4a3a28"/>\n'))
    write("ui/bar/cover", svg('  <rect x="4" y="4" width="92" height="92" rx="8" fill="#202020" '
                              'fill-opacity="0.6"/>\n  <path d="M20 20 L80 80 M80 20 L20 80" stroke="#f0f0f0" '
                              'stroke-width="8"/>\n'))
    write("ui/bar/frame", svg('  <rect x="4" y="4" width="92" height="92" rx="8" fill="none" '
                              'stroke="#e03020" stroke-width="8"/>\n'))
    write("ui/bar/zoom", svg('  <circle cx="42" cy="42" r="26" fill="#f4efe2" stroke="#1e1a14" '
                             'stroke-width="8"/>\n  <path d="M60 60 L88 88" stroke="#1e1a14" '
                             'stroke-width="12"/>\n'))
    write("ui/bar/panel", svg('  <rect width="100" height="100" fill="#2a2218" fill-opacity="0.92"/>\n'))
    write("ui/bar/modori", svg('  <rect x="4" y="20" width="92" height="60" rx="10" fill="#f4efe2" '
                               'stroke="#1e1a14" stroke-width="4"/>\n  <path d="M30 50 L50 32 L50 68 Z" '
                               'fill="#1e1a14"/>\n  <rect x="48" y="44" width="26" height="12" '
                               'fill="#1e1a14"/>\n'))
    print("wrote the inventory placeholders under", PIC)


if __name__ == "__main__":
    main()
