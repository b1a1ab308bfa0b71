#!/usr/bin/python3
"""Draws the face pictures (3 people x 6 moods x 3 pictures), the contact sheet and the application icon.

Every picture is one person (people.py) with one table of facial action
units (expressions.py), drawn by face_drawing.py as SVG, rendered by
rsvg-convert and stored as a palette PNG by pngquant, so the same input
always gives the same bytes.

Usage:
    /usr/bin/python3 tools/faces/make_faces.py           # write the pictures, the sheet and the icon
    /usr/bin/python3 tools/faces/make_faces.py --check   # compare with the committed files, write nothing
    /usr/bin/python3 tools/faces/make_faces.py --svg DIR # also keep the SVGs
"""

import argparse
import base64
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from expressions import MOODS, PEOPLE, PICTURES, all_pictures, picture_name  # noqa: E402
from face_drawing import SIZE, face_svg  # noqa: E402
import mood_separation  # noqa: E402

# The game shows a face 256 px high on its 1440 x 900 screen; the pictures are
# twice that, so the game's smooth 2:1 shrink gives clean edges, and a palette
# of 256 colours without dithering keeps them small (the shrink averages the
# palette's steps away).
PALETTE_COLOURS = 256
# All face pictures together, on disk and in the browser's package.
BUDGET_BYTES = 1_200_000


# --------------------------------------------------------------------------
# Contact sheet: every picture, a mood per column, a person's pictures in rows
# --------------------------------------------------------------------------

CELL = 200
LABEL_H = 30
PAD = 12


def sheet_svg(pngs):
    variants = max(len(v) for v in PICTURES.values())
    cols, rows = len(MOODS), len(PEOPLE) * variants
    cw, ch = CELL + PAD, CELL + LABEL_H + PAD
    width, height = PAD + cols * cw, PAD + rows * ch
    parts = [f'<rect width="{width}" height="{height}" fill="rgb(252,249,253)"/>']
    for r in range(rows):
        person, index = PEOPLE[r // variants], r % variants
        for c, mood in enumerate(MOODS):
            name = picture_name(person, mood, index)
            if name not in pngs:
                continue
            x, y = PAD + c * cw, PAD + r * ch
            data = base64.b64encode(pngs[name]).decode("ascii")
            parts.append(f'<rect x="{x - 4}" y="{y - 4}" width="{CELL + 8}" height="{CELL + LABEL_H + 4}" '
                         f'rx="10" fill="#ffffff" stroke="rgb(192,164,196)" stroke-width="2"/>')
            parts.append(f'<image x="{x}" y="{y}" width="{CELL}" height="{CELL}" '
                         f'href="data:image/png;base64,{data}"/>')
            parts.append(f'<text x="{x + CELL // 2}" y="{y + CELL + 20}" text-anchor="middle" '
                         f'font-family="DejaVu Sans" font-size="16" fill="rgb(52,46,54)">{name}</text>')
    body = "\n  ".join(parts)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n  {body}\n</svg>\n')


# --------------------------------------------------------------------------
# Application icon: the happy woman on a rounded square of the game's panel
# colours, for the launcher, the window and the page's favicon
# --------------------------------------------------------------------------

ICON_PERSON, ICON_MOOD = "woman", "happy"
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256, 512]


def icon_svg():
    face = face_svg(ICON_PERSON, PICTURES[(ICON_PERSON, ICON_MOOD)][0], uid=0)
    inner = face[face.index(">", face.index("<svg")) + 1:face.rindex("</svg>")]
    # The face is clipped to the tile, so the shoulders end at its edge.
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">\n'
            f'<defs><clipPath id="tile"><rect x="16" y="16" width="480" height="480" rx="96"/></clipPath></defs>\n'
            f'<rect x="16" y="16" width="480" height="480" rx="96" fill="rgb(243,232,245)"/>\n'
            f'<g clip-path="url(#tile)"><g transform="translate(256 270) scale(0.86) translate(-256 -256)">\n'
            f'{inner}</g></g>\n'
            f'<rect x="22" y="22" width="468" height="468" rx="90" fill="none" stroke="rgb(146,104,150)" '
            f'stroke-width="12"/>\n</svg>\n')


# --------------------------------------------------------------------------

def render(svg_text, out_png, tmp, size=None, palette=False):
    src = os.path.join(tmp, "in.svg")
    with open(src, "w", encoding="utf-8") as fh:
        fh.write(svg_text)
    scale = [f"--width={size}", f"--height={size}"] if size else []
    target = os.path.join(tmp, "full.png") if palette else out_png
    subprocess.run(["rsvg-convert", "--format=png", *scale, "-o", target, src], check=True)
    if palette:
        subprocess.run(["pngquant", "--speed", "1", "--nofs", "--strip", "--force", "--output", out_png,
                        str(PALETTE_COLOURS), "--", target], check=True)


def build(out_root, keep_svg=None):
    """Writes everything under out_root; returns the face pictures' bytes by name."""
    icons = os.path.join(out_root, "assets", "icons")
    docs = os.path.join(out_root, "docs")
    os.makedirs(icons, exist_ok=True)
    os.makedirs(docs, exist_ok=True)
    pngs = {}
    with tempfile.TemporaryDirectory() as tmp:
        for uid, (person, mood, index, table) in enumerate(all_pictures()):
            name = picture_name(person, mood, index)
            svg = face_svg(person, table, uid)
            if keep_svg:
                os.makedirs(keep_svg, exist_ok=True)
                with open(os.path.join(keep_svg, f"{name}.svg"), "w", encoding="utf-8") as fh:
                    fh.write(svg)
            path = os.path.join(icons, f"{name}.png")
            render(svg, path, tmp, palette=True)
            with open(path, "rb") as fh:
                pngs[name] = fh.read()
        render(sheet_svg(pngs), os.path.join(docs, "faces_contact_sheet.png"), tmp, palette=True)
        app = os.path.join(out_root, "assets", "app_icon")
        os.makedirs(app, exist_ok=True)
        svg = icon_svg()
        with open(os.path.join(app, "ondari.svg"), "w", encoding="utf-8") as fh:
            fh.write(svg)
        for size in ICON_SIZES:
            render(svg, os.path.join(app, f"ondari_{size}.png"), tmp, size)
    return pngs


def outputs():
    names = [os.path.join("assets", "icons", f"{picture_name(p, m, i)}.png") for p, m, i, _ in all_pictures()]
    icon = [os.path.join("assets", "app_icon", "ondari.svg")]
    icon += [os.path.join("assets", "app_icon", f"ondari_{size}.png") for size in ICON_SIZES]
    return names + [os.path.join("docs", "faces_contact_sheet.png")] + icon


def weigh(pngs):
    """Prints the pictures' total size; false when it is over the budget."""
    total = sum(len(data) for data in pngs.values())
    print(f"{len(pngs)} face pictures, {total} bytes together (budget {BUDGET_BYTES})")
    return total <= BUDGET_BYTES


def compare(out_root, scratch):
    bad = []
    for rel in outputs():
        a = os.path.join(out_root, rel)
        b = os.path.join(scratch, rel)
        if not os.path.exists(a) or open(a, "rb").read() != open(b, "rb").read():
            bad.append(rel)
    # a face picture the generator no longer draws would still be shipped
    icons = os.path.join(out_root, "assets", "icons")
    drawn = {os.path.basename(rel) for rel in outputs() if rel.startswith(os.path.join("assets", "icons"))}
    stray = sorted(n for n in os.listdir(icons) if n.endswith(".png") and n not in drawn) if os.path.isdir(icons) else []
    for rel in bad:
        print(f"differs: {rel}")
    for name in stray:
        print(f"not drawn by the generator: assets/icons/{name}")
    print("all files match" if not bad and not stray else f"{len(bad) + len(stray)} file(s) differ")
    return not bad and not stray


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.normpath(os.path.join(here, "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=repo, help="root folder to write into (default: the repository)")
    ap.add_argument("--check", action="store_true",
                    help="render into a scratch folder and compare with the files under --out")
    ap.add_argument("--svg", help="also write the face SVGs into this folder")
    args = ap.parse_args()
    if not args.check:
        pngs = build(args.out, args.svg)
        ok = weigh(pngs)
        ok = mood_separation.report(pngs) and ok
        return 0 if ok else 1
    with tempfile.TemporaryDirectory() as scratch:
        pngs = build(scratch, args.svg)
        ok = compare(args.out, scratch)
        ok = weigh(pngs) and ok
        ok = mood_separation.report(pngs) and ok
        return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
