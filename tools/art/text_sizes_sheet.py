#!/usr/bin/env python3
"""Writes docs/text_sizes.png: the settings panel, the hint panel and the item close-up at each text
size (100 %, 130 %, 160 %) in both languages, as the game draws them, through `tatami replay
--window` (each screen put up by taps, then `screenshot`) and laid out with ImageMagick
(tools/install-deps.sh docs). Needs a display, or xvfb-run: tools/art/text_sizes_sheet.py [BUILD_DIR]"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LANGS = ["en", "ja"]
SIZES = [100, 130, 160]
SCREENS = ["settings", "hint", "item"]


def script(tmp, lang, size):
    """The taps that show each screen at this size and language, and a screenshot of each."""
    lines = ["load GameScene", "frames 2", "tap Settings_Button"]
    if lang == "ja":
        lines.append("tap Settings_Row_Language")
    lines += ["tap Settings_Row_Text_Size"] * SIZES.index(size)
    shot = lambda screen: "screenshot %s/%s_%s_%d.png" % (tmp, screen, lang, size)
    lines += ["frames 2", shot("settings"), "tap Settings_Close", "tap Hint_Button", "frames 2", shot("hint"),
              "tap Hint_Close", "set ItemManager.haveItem2 1", "frames 1", "tap Item2_Icon",
              "tap About_Item_Open", "frames 2", shot("item")]
    return "\n".join(lines) + "\n"


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    tmp = tempfile.mkdtemp()
    files = []
    for lang in LANGS:
        for size in SIZES:
            path = os.path.join(tmp, "%s_%d.replay" % (lang, size))
            open(path, "w").write(script(tmp, lang, size))
            files.append(path)
    cmd = [os.path.join(build, "tatami"), "replay", "--window"] + files
    if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 720x1280x24"] + cmd
    subprocess.run(cmd, check=True, cwd=ROOT)
    tiles = []
    for screen in SCREENS:
        for lang in LANGS:
            for size in SIZES:
                src = os.path.join(tmp, "%s_%s_%d.png" % (screen, lang, size))
                out = os.path.join(tmp, "t_%s_%s_%d.png" % (screen, lang, size))
                subprocess.run(["convert", src, "-resize", "180x320", "-set", "label",
                                "%s %d %%" % (lang, size), out], check=True)
                tiles.append(out)
    subprocess.run(["montage", "-font", "DejaVu-Sans", "-pointsize", "11", "-background", "#2b1d14", "-fill", "#f3ecd9"] + tiles +
                   ["-tile", "%dx" % (len(LANGS) * len(SIZES)), "-geometry", "+3+3",
                    os.path.join(tmp, "sheet.png")], check=True)
    # a palette picture keeps the committed sheet small
    subprocess.run(["convert", os.path.join(tmp, "sheet.png"), "-colors", "255",
                    "PNG8:" + os.path.join(ROOT, "docs/text_sizes.png")], check=True)
    shutil.rmtree(tmp)
    print("wrote docs/text_sizes.png: %d screens" % len(tiles))


if __name__ == "__main__":
    main()
