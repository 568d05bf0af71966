#!/usr/bin/env python3
"""The drawn plates of the screens whose words come from the strings files: each listed picture
that tools/art/gen_art.py wrote under data/pictures/art/ has its <text> elements taken out, in
place. The scenes lay text pictures (tools/gen_text.py) over the plain plates, so the words follow
the player's language while the plates stay as tools/art draws them. Running it again changes
nothing.

    python3 tools/art/plain_plates.py    # after tools/art/gen_art.py
"""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "data", "pictures", "art")
PLATES = [
    "title/new_game", "title/continue", "title/privacy", "title/dialog", "title/yes", "title/no",
    "title/loading", "title/logo", "ui/panel_back", "ui/remove_ad", "ending/another", "ending/review",
    "ending/clear", "ending/closing", "ending/congratulation", "parts/ok_up", "parts/ok_down",
]
TEXT = re.compile(r"<text\b[^>]*>.*?</text>\n?", re.S)


def main():
    for name in PLATES:
        with open(os.path.join(ART, name + ".svg"), encoding="utf-8") as f:
            svg = f.read()
        with open(os.path.join(ART, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(TEXT.sub("", svg))
    print("plain_plates: %d plates" % len(PLATES))


if __name__ == "__main__":
    main()
