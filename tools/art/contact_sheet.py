#!/usr/bin/env python3
"""Renders the drawn pictures to PNG with rsvg-convert and lays them out on contact sheets with
ImageMagick's montage, for looking at the art outside the game:
  tools/art/contact_sheet.py OUTDIR [views|items|parts|all] [NAME_FILTER]"""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PICS = os.path.join(ROOT, "data", "pictures")


def render(svg, png, width):
    subprocess.run(["rsvg-convert", "-w", str(width), "-o", png, svg], check=True)


def sheet(out, group, files, width, tile):
    os.makedirs(os.path.join(out, group), exist_ok=True)
    pngs = []
    for svg in files:
        name = os.path.relpath(svg, PICS)[:-4].replace("/", "_")
        png = os.path.join(out, group, name + ".png")
        render(svg, png, width)
        pngs.append(png)
    for i in range(0, len(pngs), 30):
        subprocess.run(["montage", "-label", "%t", "-font", "DejaVu-Sans", "-pointsize", "14", "-background", "#777777"]
                       + pngs[i:i + 30] + ["-tile", tile, "-geometry", "+4+4",
                                           os.path.join(out, "%s_%d.png" % (group, i // 30))], check=True)


def main():
    out = sys.argv[1]
    which = sys.argv[2] if len(sys.argv) > 2 else "all"
    filt = sys.argv[3] if len(sys.argv) > 3 else ""
    groups = {
        "views": ("views", 350, "6x"),
        "items": ("art/items", 96, "8x"),
        "about": ("art/about", 160, "8x"),
        "parts": ("art/parts", 110, "10x"),
        "objects": ("art/objects", 160, "8x"),
        "ui": ("art/ui", 200, "6x"),
        "title": ("art/title", 200, "6x"),
        "ending": ("art/ending", 200, "6x"),
        "door": ("art/door", 110, "6x"),
    }
    for g, (sub, width, tile) in groups.items():
        if which not in ("all", g):
            continue
        d = os.path.join(PICS, sub)
        files = sorted(os.path.join(d, f) for f in os.listdir(d) if f.endswith(".svg") and filt in f)
        sheet(out, g, files, width, tile)


if __name__ == "__main__":
    main()
