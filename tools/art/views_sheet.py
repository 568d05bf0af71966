#!/usr/bin/env python3
"""Writes docs/views.png: every drawn view as the game shows it, through `tatami replay --window`
(each view put on screen, then `screenshot`), cropped to the view window and laid out with
ImageMagick (tools/install-deps.sh docs). Needs a display, or xvfb-run: tools/art/views_sheet.py [BUILD_DIR]"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    names = [n for n, _, _ in re.findall(r'\{"([A-Z0-9_]+)", (\d+), (\d+)\}',
                                         open(os.path.join(ROOT, "src/navigation/atlas.h")).read())]
    names = [n for n in names if os.path.exists(os.path.join(ROOT, "data/pictures/views", n + ".svg"))]
    tmp = tempfile.mkdtemp()
    lines = ["load GameScene", "frames 2"]
    for n in names:
        lines += ['set MoveManager.wallNo "%s"' % n, "call MoveManager.Display", "frames 1",
                  "screenshot %s/%s.png" % (tmp, n)]
    script = os.path.join(tmp, "views.replay")
    open(script, "w").write("\n".join(lines) + "\n")
    cmd = [os.path.join(build, "tatami"), "replay", "--window", script]
    if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 720x1280x24"] + cmd
    subprocess.run(cmd, check=True, cwd=ROOT)
    w = int(subprocess.run(["identify", "-format", "%w", "%s/%s.png" % (tmp, names[0])],
                           capture_output=True, text=True, check=True).stdout)
    s = w / 720.0   # the view window: 700 x 600 centred at canvas (0, 150)
    crop = "%dx%d+%d+%d" % (700 * s, 600 * s, 10 * s, (640 - 150 - 300) * s)
    tiles = []
    for n in names:
        os.makedirs(os.path.join(tmp, "c"), exist_ok=True)
        out = os.path.join(tmp, "c", n + ".png")
        subprocess.run(["convert", os.path.join(tmp, n + ".png"), "-crop", crop, "+repage",
                        "-resize", "175x150", out], check=True)
        tiles.append(out)
    subprocess.run(["montage", "-label", "%t", "-font", "DejaVu-Sans", "-pointsize", "11", "-background", "#2b1d14", "-fill", "#f3ecd9"]
                   + tiles + ["-tile", "12x", "-geometry", "+3+3", os.path.join(tmp, "sheet.png")], check=True)
    # a palette picture keeps the committed sheet small
    subprocess.run(["convert", os.path.join(tmp, "sheet.png"), "-colors", "255",
                    "PNG8:" + os.path.join(ROOT, "docs/views.png")], check=True)
    shutil.rmtree(tmp)
    print("wrote docs/views.png with", len(names), "views")


if __name__ == "__main__":
    main()
