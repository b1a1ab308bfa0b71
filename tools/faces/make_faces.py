#!/usr/bin/python3
"""Draws the 18 mood faces (3 people x 6 moods), the contact sheet and the application icon.

Every face is built from one model per person (head, hair, skin, colours,
age lines) and one expression per mood (brows, eyes, mouth, cheeks and a few
extra marks). The script writes SVG text and hands it to rsvg-convert, so the
same input always gives the same PNG bytes.

Usage:
    /usr/bin/python3 tools/faces/make_faces.py           # write assets + sheet
    /usr/bin/python3 tools/faces/make_faces.py --check   # compare, write nothing
    /usr/bin/python3 tools/faces/make_faces.py --svg DIR # also keep the SVGs
"""

import argparse
import base64
import math
import os
import subprocess
import sys
import tempfile

SIZE = 512
CX = 256          # vertical axis of the face
EYE_Y = 272       # eye centre line
EYE_DX = 76       # distance from the axis to each eye centre
MOUTH_Y = 390
NOSE_Y = 330
ZOOM = 1.07        # final enlargement of the whole face

PEOPLE = ["woman", "man", "elder"]
MOODS = ["happy", "sad", "angry", "surprised", "worried", "calm"]

INK = "#3b3136"          # dark plum-brown used for lids and mouth lines
EYE_WHITE = "#fffdfb"
IRIS = "#5b3f37"
PUPIL = "#241a1d"
MOUTH_INSIDE = "#8f3f4b"
TONGUE = "#e47f82"
TEETH = "#ffffff"
BLUSH = "#f3a09a"
WATER = "#9fcdee"
WATER_EDGE = "#5f9fcf"


def f(v):
    """Fixed-precision number text, so the SVG never depends on float repr."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pt(x, y):
    return f"{f(x)} {f(y)}"


# --------------------------------------------------------------------------
# People
# --------------------------------------------------------------------------

PERSON = {
    "woman": dict(
        skin="#f8dcc8", skin_edge="#d5a48e", skin_shade="#eec3aa",
        hair="#3a2c33", hair_edge="#251b20", hair_shine="#5a4650",
        brow="#3a2c33", brow_w=11, brow_len=0.88, lid_w=7.5, lashes=True,
        lips="#b9566a", mouth_w=1.0,
        half_w=160, top=62, chin=468, jaw=0.74,
        shirt="#e7b7c9", shirt_edge="#c592a8",
        age=False,
    ),
    "man": dict(
        skin="#efcdb0", skin_edge="#c8987c", skin_shade="#e2b596",
        hair="#2e282c", hair_edge="#1b1719", hair_shine="#4a4147",
        brow="#2e282c", brow_w=16, brow_len=1.0, lid_w=8, lashes=False,
        lips="#8e4b55", mouth_w=1.08,
        half_w=168, top=56, chin=472, jaw=0.82,
        shirt="#9fb3cf", shirt_edge="#7b8fae",
        age=False,
    ),
    "elder": dict(
        skin="#f3d5c0", skin_edge="#c99d88", skin_shade="#e6bea6",
        hair="#dedae2", hair_edge="#a9a1b0", hair_shine="#f4f2f6",
        brow="#7d7482", brow_w=14, brow_len=1.0, lid_w=7.5, lashes=False,
        lips="#9b5560", mouth_w=1.04,
        half_w=166, top=60, chin=470, jaw=0.80,
        shirt="#c7b5d6", shirt_edge="#a08db4",
        age=True,
    ),
}


def head_path(p):
    hw, top, chin, jaw = p["half_w"], p["top"], p["chin"], p["jaw"]
    l, r = CX - hw, CX + hw
    wide_y = top + 0.44 * (chin - top)
    jaw_y = top + 0.84 * (chin - top)
    jaw_dx = hw * jaw
    return (
        f"M {pt(CX, top)} "
        f"C {pt(CX + hw * 0.60, top)} {pt(r, wide_y - 110)} {pt(r, wide_y)} "
        f"C {pt(r, wide_y + 90)} {pt(CX + jaw_dx + 14, jaw_y - 40)} {pt(CX + jaw_dx - 14, jaw_y)} "
        f"C {pt(CX + jaw_dx * 0.55, chin - 8)} {pt(CX + 36, chin)} {pt(CX, chin)} "
        f"C {pt(CX - 36, chin)} {pt(CX - jaw_dx * 0.55, chin - 8)} {pt(CX - jaw_dx + 14, jaw_y)} "
        f"C {pt(CX - jaw_dx - 14, jaw_y - 40)} {pt(l, wide_y + 90)} {pt(l, wide_y)} "
        f"C {pt(l, wide_y - 110)} {pt(CX - hw * 0.60, top)} {pt(CX, top)} Z"
    )


def body(p):
    """Neck and a rounded collar; kept narrow so the corners stay empty."""
    out = []
    out.append(
        f'<path d="M 130 512 C 136 470 180 452 256 452 C 332 452 376 470 382 512 Z" '
        f'fill="{p["shirt"]}" stroke="{p["shirt_edge"]}" stroke-width="4"/>'
    )
    out.append(
        f'<path d="M 212 400 L 212 470 Q 256 492 300 470 L 300 400 Z" '
        f'fill="{p["skin_shade"]}" stroke="{p["skin_edge"]}" stroke-width="4"/>'
    )
    return out


def ears(p):
    out = []
    for side in (-1, 1):
        x = CX + side * (p["half_w"] - 4)
        out.append(
            f'<ellipse cx="{f(x)}" cy="290" rx="24" ry="38" fill="{p["skin"]}" '
            f'stroke="{p["skin_edge"]}" stroke-width="4"/>'
        )
        out.append(
            f'<path d="M {pt(x + side * 8, 270)} Q {pt(x + side * 16, 292)} {pt(x + side * 4, 312)}" '
            f'fill="none" stroke="{p["skin_edge"]}" stroke-width="4" stroke-linecap="round"/>'
        )
    return out


def hair_back(person, p):
    if person != "woman":
        return []
    return [
        f'<path d="M 256 34 C 392 34 458 132 456 262 C 455 350 456 410 440 450 '
        f'Q 426 482 392 482 L 120 482 Q 86 482 72 450 C 56 410 57 350 56 262 '
        f'C 54 132 120 34 256 34 Z" fill="{p["hair"]}" stroke="{p["hair_edge"]}" stroke-width="4"/>'
    ]


def hair_front(person, p):
    out = []
    hair, edge, shine = p["hair"], p["hair_edge"], p["hair_shine"]
    if person == "woman":
        out.append(
            f'<path d="M 84 352 C 64 190 138 44 262 44 C 392 44 452 172 428 352 '
            f'L 412 352 C 418 262 404 200 376 158 C 356 128 324 110 298 100 '
            f'C 270 128 196 142 134 144 C 112 186 104 266 102 352 Z" fill="{hair}"/>'
        )
        out.append(
            f'<path d="M 412 352 C 418 262 404 200 376 158 C 356 128 324 110 298 100 '
            f'C 270 128 196 142 134 144 C 112 186 104 266 102 352" fill="none" '
            f'stroke="{edge}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>'
        )
        # soft shine band and a couple of strand lines
        out.append(
            f'<path d="M 150 96 C 196 66 260 60 312 74" fill="none" stroke="{shine}" '
            f'stroke-width="12" stroke-linecap="round"/>'
        )
        out.append(
            f'<path d="M 284 96 C 262 120 204 134 164 136" fill="none" stroke="{shine}" '
            f'stroke-width="5" stroke-linecap="round"/>'
        )
    elif person == "man":
        out.append(
            f'<path d="M 92 262 C 76 134 148 40 258 40 C 370 40 440 130 420 262 '
            f'L 406 262 C 404 214 396 180 380 150 L 366 158 L 356 132 L 334 144 L 322 120 '
            f'L 298 136 L 284 114 L 262 132 L 244 112 L 226 134 L 204 118 L 190 140 '
            f'L 168 128 L 154 154 L 138 150 C 118 184 110 222 108 262 Z" '
            f'fill="{hair}" stroke="{edge}" stroke-width="4" stroke-linejoin="round"/>'
        )
        out.append(
            f'<path d="M 170 84 C 210 62 270 58 318 70" fill="none" stroke="{shine}" '
            f'stroke-width="10" stroke-linecap="round"/>'
        )
    else:  # elder: short grey perm made of curls
        curls = []
        cx0, cy0, rad = CX, 250, 178
        for i in range(15):
            a = math.radians(192 - i * (204 / 14))
            x = cx0 + rad * math.cos(a)
            y = cy0 - rad * 1.08 * math.sin(a)
            curls.append((x, y, 36))
        for x, y, r in curls:
            out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{hair}" '
                       f'stroke="{edge}" stroke-width="4"/>')
        out.append(
            f'<path d="M 100 268 C 86 150 150 70 256 70 C 362 70 426 150 412 268 '
            f'L 400 268 C 398 214 386 176 362 150 C 330 124 294 116 256 118 '
            f'C 218 116 182 124 150 150 C 126 176 114 214 112 268 Z" fill="{hair}"/>'
        )
        # curl marks for texture
        for x, y, r in curls[2:-2:2]:
            out.append(
                f'<path d="M {pt(x - 12, y + 4)} Q {pt(x, y - 12)} {pt(x + 12, y + 2)}" '
                f'fill="none" stroke="{edge}" stroke-width="3.5" stroke-linecap="round"/>'
            )
        out.append(
            f'<path d="M 112 268 C 114 214 126 176 150 150 C 182 124 218 116 256 118 '
            f'C 294 116 330 124 362 150 C 386 176 398 214 400 268" fill="none" '
            f'stroke="{edge}" stroke-width="4" stroke-linecap="round"/>'
        )
    return out


def age_lines(p, mood):
    """Forehead lines, crow's feet and soft under-eye lines for the older face."""
    if not p["age"]:
        return []
    c = p["skin_edge"]
    out = []
    lift = -10 if mood == "surprised" else 0
    for dy, half in ((142, 44), (158, 58)):
        y = dy + lift
        out.append(
            f'<path d="M {pt(CX - half, y + 4)} Q {pt(CX, y - 6)} {pt(CX + half, y + 4)}" '
            f'fill="none" stroke="{c}" stroke-width="3.5" stroke-linecap="round"/>'
        )
    for side in (-1, 1):
        ox = CX + side * (EYE_DX + 48)
        for y0, y1 in ((-8, -16), (2, 2), (12, 20)):
            out.append(
                f'<path d="M {pt(ox, EYE_Y + y0)} L {pt(ox + side * 16, EYE_Y + y1)}" '
                f'stroke="{c}" stroke-width="3.2" stroke-linecap="round"/>'
            )
        ex = CX + side * EYE_DX
        if mood not in ("happy",):
            out.append(
                f'<path d="M {pt(ex - side * 24, EYE_Y + 34)} Q {pt(ex, EYE_Y + 42)} '
                f'{pt(ex + side * 26, EYE_Y + 32)}" fill="none" stroke="{c}" '
                f'stroke-width="3" stroke-linecap="round"/>'
            )
    return out


# --------------------------------------------------------------------------
# Expressions
# --------------------------------------------------------------------------

# Brows are given for the viewer's right brow, relative to (CX, EYE_Y):
# inner/outer end points and how much the middle bows upwards (negative).
# Eyes: kind 'open' with lid heights, or 'arch' (closed, curved up by a
# smile) or 'rest' (closed, gently curved down). Gaze is in picture space.
MOOD = {
    "happy": dict(
        brow=dict(inner=(30, -78), outer=(132, -76), bow=-16),
        eye=dict(kind="arch", w=80, h=40),
        blush=dict(y=330, rx=42, ry=26, op=0.62),
    ),
    "sad": dict(
        brow=dict(inner=(26, -96), outer=(134, -58), bow=-4),
        eye=dict(kind="open", w=76, hu_in=18, hu_out=8, hl=16, outer_lift=-6,
                 iris_r=21, gaze=(0, 7), crease=False),
        blush=dict(y=342, rx=32, ry=18, op=0.28),
    ),
    "angry": dict(
        brow=dict(inner=(20, -38), outer=(136, -80), bow=2),
        eye=dict(kind="open", w=78, hu_in=0, hu_out=26, hl=18, outer_lift=6,
                 iris_r=21, gaze=(0, 0), crease=False),
        blush=dict(y=338, rx=36, ry=20, op=0.45),
    ),
    "surprised": dict(
        brow=dict(inner=(30, -92), outer=(132, -88), bow=-22),
        eye=dict(kind="open", w=82, hu_in=46, hu_out=46, hl=38, outer_lift=0,
                 iris_r=17, gaze=(0, -3), crease=True),
        blush=dict(y=342, rx=30, ry=18, op=0.35),
    ),
    "worried": dict(
        brow=dict(inner=(16, -98), outer=(130, -60), bow=-2, kink=True),
        eye=dict(kind="open", w=76, hu_in=40, hu_out=30, hl=26, outer_lift=0,
                 iris_r=19, gaze=(-7, -1), crease=True),
        blush=dict(y=342, rx=30, ry=18, op=0.30),
    ),
    "calm": dict(
        brow=dict(inner=(30, -70), outer=(132, -72), bow=-8),
        eye=dict(kind="rest", w=74, h=20),
        blush=dict(y=338, rx=36, ry=22, op=0.45),
    ),
}


def brows(p, m):
    b = m["brow"]
    out = []
    for side in (-1, 1):
        ix, iy = b["inner"]
        ox, oy = b["outer"]
        ox = ix + (ox - ix) * p["brow_len"]
        x0, y0 = CX + side * ix, EYE_Y + iy
        x1, y1 = CX + side * ox, EYE_Y + oy
        if b.get("kink"):
            # inner end pulled up more steeply, then an almost level outer part
            mx, my = CX + side * (ix + 40), EYE_Y + iy + 22
            d = (f"M {pt(x0, y0)} Q {pt(CX + side * (ix + 14), y0 + 4)} {pt(mx, my)} "
                 f"Q {pt(CX + side * (ix + 70), my + 8)} {pt(x1, y1)}")
        else:
            mx, my = (x0 + x1) / 2, (y0 + y1) / 2 + b["bow"] * 2
            d = f"M {pt(x0, y0)} Q {pt(mx, my)} {pt(x1, y1)}"
        out.append(f'<path d="{d}" fill="none" stroke="{p["brow"]}" '
                   f'stroke-width="{f(p["brow_w"])}" stroke-linecap="round" '
                   f'stroke-linejoin="round"/>')
    return out


def eye(p, e, side, idx):
    """One eye; side -1 is the viewer's left, +1 the viewer's right."""
    cx = CX + side * EYE_DX
    cy = EYE_Y
    X = lambda lx: cx + side * lx  # local x grows outwards from the nose
    out = []
    w = e["w"]
    if e["kind"] == "arch":
        h = e["h"]
        d = (f"M {pt(X(-w / 2), cy + 8)} C {pt(X(-w / 4), cy - h)} "
             f"{pt(X(w / 4), cy - h)} {pt(X(w / 2), cy + 6)}")
        out.append(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{f(p["lid_w"] + 2)}" '
                   f'stroke-linecap="round"/>')
        # cheek pushed up under the eye
        d2 = (f"M {pt(X(-w / 3), cy + 30)} Q {pt(X(0), cy + 40)} {pt(X(w / 3 + 4), cy + 28)}")
        out.append(f'<path d="{d2}" fill="none" stroke="{p["skin_edge"]}" stroke-width="4" '
                   f'stroke-linecap="round"/>')
        if p["lashes"]:
            out.append(f'<path d="M {pt(X(w / 2 - 4), cy + 2)} L {pt(X(w / 2 + 10), cy - 6)}" '
                       f'stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
        return out
    if e["kind"] == "rest":
        h = e["h"]
        d = (f"M {pt(X(-w / 2), cy - 4)} C {pt(X(-w / 4), cy + h)} "
             f"{pt(X(w / 4), cy + h)} {pt(X(w / 2), cy - 6)}")
        out.append(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{f(p["lid_w"] + 1)}" '
                   f'stroke-linecap="round"/>')
        # relaxed lid fold above the closed eye
        d2 = (f"M {pt(X(-w / 3), cy - 16)} Q {pt(X(0), cy - 24)} {pt(X(w / 3), cy - 18)}")
        out.append(f'<path d="{d2}" fill="none" stroke="{p["skin_edge"]}" stroke-width="3.5" '
                   f'stroke-linecap="round"/>')
        n = 3 if p["lashes"] else 0
        for k in range(n):
            lx = w / 2 - 6 - k * 13
            out.append(f'<path d="M {pt(X(lx), cy + 5 - k)} L {pt(X(lx + 6), cy + 14 - k)}" '
                       f'stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
        return out

    # open eye
    hu_in, hu_out, hl = e["hu_in"], e["hu_out"], e["hl"]
    lift = e["outer_lift"]
    ax, ay = X(-w / 2), cy
    bx, by = X(w / 2), cy - lift
    upper = (f"M {pt(ax, ay)} C {pt(X(-w / 2 + w * 0.16), cy - hu_in)} "
             f"{pt(X(w / 2 - w * 0.22), cy - hu_out - lift)} {pt(bx, by)}")
    lower = (f"C {pt(X(w / 2 - w * 0.22), cy + hl)} {pt(X(-w / 2 + w * 0.25), cy + hl)} "
             f"{pt(ax, ay)} Z")
    clip = f"eye{idx}"
    out.append(f'<clipPath id="{clip}"><path d="{upper} {lower}"/></clipPath>')
    out.append(f'<path d="{upper} {lower}" fill="{EYE_WHITE}"/>')
    gx, gy = e["gaze"]
    r = e["iris_r"]
    ix, iy = cx + gx, cy + gy
    out.append(f'<g clip-path="url(#{clip})">'
               f'<circle cx="{f(ix)}" cy="{f(iy)}" r="{f(r)}" fill="{IRIS}"/>'
               f'<circle cx="{f(ix)}" cy="{f(iy)}" r="{f(r * 0.52)}" fill="{PUPIL}"/>'
               f'<circle cx="{f(ix + r * 0.38)}" cy="{f(iy - r * 0.38)}" r="{f(r * 0.28)}" fill="#ffffff"/>'
               f'</g>')
    # lower lid, then the strong upper lid line
    out.append(f'<path d="M {pt(bx, by)} {lower[:-2]}" fill="none" stroke="{p["skin_edge"]}" '
               f'stroke-width="3" stroke-linecap="round"/>')
    out.append(f'<path d="{upper}" fill="none" stroke="{INK}" stroke-width="{f(p["lid_w"])}" '
               f'stroke-linecap="round" stroke-linejoin="round"/>')
    if p["lashes"]:
        out.append(f'<path d="M {pt(bx - side * 2, by)} L {pt(bx + side * 12, by - 9)}" '
                   f'stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
    if e["crease"]:
        hc = max(hu_in, hu_out) + 14
        d = (f"M {pt(X(-w / 2 + 12), cy - hu_in * 0.55 - 8)} Q {pt(X(0), cy - hc)} "
             f"{pt(X(w / 2 - 6), cy - hu_out * 0.6 - lift - 10)}")
        out.append(f'<path d="{d}" fill="none" stroke="{p["skin_edge"]}" stroke-width="3.5" '
                   f'stroke-linecap="round"/>')
    return out


def eyes(p, m):
    out = []
    for idx, side in enumerate((-1, 1)):
        out += eye(p, m["eye"], side, idx)
    return out


def nose(p):
    c = p["skin_edge"]
    return [
        f'<path d="M 262 {NOSE_Y - 34} C 266 {NOSE_Y - 18} 272 {NOSE_Y - 6} 268 {NOSE_Y + 2}" '
        f'fill="none" stroke="{c}" stroke-width="4" stroke-linecap="round"/>',
        f'<path d="M 236 {NOSE_Y - 2} Q 242 {NOSE_Y + 10} 256 {NOSE_Y + 8} Q 270 {NOSE_Y + 10} 276 {NOSE_Y - 2}" '
        f'fill="none" stroke="{c}" stroke-width="5" stroke-linecap="round"/>',
    ]


def blush(p, m):
    b = m["blush"]
    out = []
    for side in (-1, 1):
        out.append(f'<ellipse cx="{f(CX + side * 112)}" cy="{f(b["y"])}" rx="{f(b["rx"])}" '
                   f'ry="{f(b["ry"])}" fill="{BLUSH}" fill-opacity="{f(b["op"])}"/>')
    return out


def mouth(p, mood):
    k = p["mouth_w"]
    X = lambda dx: CX + dx * k
    y = MOUTH_Y
    lips = p["lips"]
    out = []
    if mood == "happy":
        top = (f"M {pt(X(-66), y - 14)} Q {pt(X(0), y + 6)} {pt(X(66), y - 14)}")
        shape = (f"{top} C {pt(X(56), y + 52)} {pt(X(-56), y + 52)} {pt(X(-66), y - 14)} Z")
        out.append(f'<clipPath id="mouth"><path d="{shape}"/></clipPath>')
        out.append(f'<path d="{shape}" fill="{MOUTH_INSIDE}"/>')
        out.append(f'<g clip-path="url(#mouth)">'
                   f'<path d="M {pt(X(-80), y - 30)} L {pt(X(80), y - 30)} L {pt(X(80), y - 4)} '
                   f'Q {pt(X(0), y + 18)} {pt(X(-80), y - 4)} Z" fill="{TEETH}"/>'
                   f'<ellipse cx="{f(CX)}" cy="{f(y + 40)}" rx="{f(34 * k)}" ry="20" fill="{TONGUE}"/>'
                   f'</g>')
        out.append(f'<path d="{shape}" fill="none" stroke="{lips}" stroke-width="5" '
                   f'stroke-linejoin="round"/>')
        for side in (-1, 1):  # smile dimples at the corners
            out.append(f'<path d="M {pt(X(side * 74), y - 24)} Q {pt(X(side * 82), y - 12)} '
                       f'{pt(X(side * 74), y)}" fill="none" stroke="{p["skin_edge"]}" '
                       f'stroke-width="4" stroke-linecap="round"/>')
    elif mood == "sad":
        d = f"M {pt(X(-46), y + 18)} C {pt(X(-30), y - 14)} {pt(X(30), y - 14)} {pt(X(46), y + 18)}"
        out.append(f'<path d="{d}" fill="none" stroke="{lips}" stroke-width="9" stroke-linecap="round"/>')
        # small pushed-up chin under the turned-down mouth
        out.append(f'<path d="M {pt(X(-18), y + 36)} Q {pt(X(0), y + 30)} {pt(X(18), y + 36)}" '
                   f'fill="none" stroke="{p["skin_edge"]}" stroke-width="3.5" stroke-linecap="round"/>')
    elif mood == "angry":
        d = (f"M {pt(X(-50), y + 10)} Q {pt(X(-44), y)} {pt(X(-34), y)} "
             f"L {pt(X(34), y)} Q {pt(X(44), y)} {pt(X(50), y + 10)}")
        out.append(f'<path d="{d}" fill="none" stroke="{lips}" stroke-width="10" '
                   f'stroke-linecap="round" stroke-linejoin="round"/>')
        # tight chin bunched under pressed lips
        out.append(f'<path d="M {pt(X(-22), y + 30)} Q {pt(X(0), y + 22)} {pt(X(22), y + 30)}" '
                   f'fill="none" stroke="{p["skin_edge"]}" stroke-width="3.5" stroke-linecap="round"/>')
    elif mood == "surprised":
        shape = (f"M {pt(CX, y - 30)} C {pt(CX + 30, y - 30)} {pt(CX + 32, y + 40)} {pt(CX, y + 42)} "
                 f"C {pt(CX - 32, y + 40)} {pt(CX - 30, y - 30)} {pt(CX, y - 30)} Z")
        out.append(f'<clipPath id="mouth"><path d="{shape}"/></clipPath>')
        out.append(f'<path d="{shape}" fill="{MOUTH_INSIDE}"/>')
        out.append(f'<g clip-path="url(#mouth)"><ellipse cx="{f(CX)}" cy="{f(y + 40)}" '
                   f'rx="22" ry="14" fill="{TONGUE}"/></g>')
        out.append(f'<path d="{shape}" fill="none" stroke="{lips}" stroke-width="6"/>')
    elif mood == "worried":
        pts = []
        n = 24
        for i in range(n + 1):
            t = i / n
            dx = -44 + 88 * t
            dy = 7 * math.sin(t * 3 * math.pi) + 6 * (0.5 - t)  # wave, left end lower
            pts.append(pt(X(dx), y + 4 + dy))
        d = "M " + " L ".join(pts)
        out.append(f'<path d="{d}" fill="none" stroke="{lips}" stroke-width="8" '
                   f'stroke-linecap="round" stroke-linejoin="round"/>')
    elif mood == "calm":
        d = f"M {pt(X(-36), y - 6)} Q {pt(X(0), y + 20)} {pt(X(36), y - 6)}"
        out.append(f'<path d="{d}" fill="none" stroke="{lips}" stroke-width="8" stroke-linecap="round"/>')
    return out


def drop(x, y, s, fill, edge):
    """A water drop with its tip at the top, (x, y) is the centre of the round part."""
    d = (f"M {pt(x, y - 2.2 * s)} C {pt(x + 0.4 * s, y - 1.3 * s)} {pt(x + s, y - 0.6 * s)} {pt(x + s, y)} "
         f"A {f(s)} {f(s)} 0 0 1 {pt(x - s, y)} "
         f"C {pt(x - s, y - 0.6 * s)} {pt(x - 0.4 * s, y - 1.3 * s)} {pt(x, y - 2.2 * s)} Z")
    return [
        f'<path d="{d}" fill="{fill}" stroke="{edge}" stroke-width="3.5" stroke-linejoin="round"/>',
        f'<ellipse cx="{f(x - 0.35 * s)}" cy="{f(y - 0.1 * s)}" rx="{f(0.22 * s)}" ry="{f(0.4 * s)}" fill="#ffffff"/>',
    ]


def extras(person, p, mood):
    out = []
    if mood == "sad":
        out += drop(CX - EYE_DX - 10, EYE_Y + 56, 12, WATER, WATER_EDGE)
    elif mood == "worried":
        out += drop(CX + 150, 226, 13, WATER, WATER_EDGE)
        if person != "woman":
            for y, half in ((166, 22),):
                out.append(f'<path d="M {pt(CX - half, y)} Q {pt(CX - half / 2, y - 6)} {pt(CX, y)} '
                           f'Q {pt(CX + half / 2, y + 6)} {pt(CX + half, y)}" fill="none" '
                           f'stroke="{p["skin_edge"]}" stroke-width="3.5" stroke-linecap="round"/>')
    elif mood == "angry":
        for side in (-1, 1):  # furrow between the brows
            out.append(f'<path d="M {pt(CX + side * 9, EYE_Y - 72)} Q {pt(CX + side * 4, EYE_Y - 60)} '
                       f'{pt(CX + side * 8, EYE_Y - 48)}" fill="none" stroke="{p["skin_edge"]}" '
                       f'stroke-width="4" stroke-linecap="round"/>')
    return out


def face_svg(person, mood):
    p = PERSON[person]
    m = MOOD[mood]
    parts = []
    parts += hair_back(person, p)
    parts += body(p)
    parts += ears(p)
    parts.append(f'<path d="{head_path(p)}" fill="{p["skin"]}" stroke="{p["skin_edge"]}" stroke-width="4"/>')
    parts += blush(p, m)
    parts += age_lines(p, mood)
    parts += nose(p)
    parts += mouth(p, mood)
    parts += eyes(p, m)
    parts += hair_front(person, p)
    parts += brows(p, m)
    parts += extras(person, p, mood)
    body_text = "\n  ".join(parts)
    # the drawing is laid out a little small; enlarge it so the head fills the square
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">\n<g transform="translate({CX} 262) scale({f(ZOOM)}) '
            f'translate({-CX} -262)">\n  {body_text}\n</g>\n</svg>\n')


# --------------------------------------------------------------------------
# Contact sheet
# --------------------------------------------------------------------------

CELL = 256
LABEL_H = 40
PAD = 16


def sheet_svg(pngs):
    cols, rows = len(MOODS), len(PEOPLE)
    cw, ch = CELL + PAD, CELL + LABEL_H + PAD
    width, height = PAD + cols * cw, PAD + rows * ch
    parts = [f'<rect width="{width}" height="{height}" fill="rgb(252,249,253)"/>']
    for r, person in enumerate(PEOPLE):
        for c, mood in enumerate(MOODS):
            x, y = PAD + c * cw, PAD + r * ch
            data = base64.b64encode(pngs[(person, mood)]).decode("ascii")
            parts.append(f'<rect x="{x - 4}" y="{y - 4}" width="{CELL + 8}" height="{CELL + LABEL_H + 4}" '
                         f'rx="10" fill="#ffffff" stroke="rgb(192,164,196)" stroke-width="2"/>')
            parts.append(f'<image x="{x}" y="{y}" width="{CELL}" height="{CELL}" '
                         f'href="data:image/png;base64,{data}"/>')
            parts.append(f'<text x="{x + CELL // 2}" y="{y + CELL + 26}" text-anchor="middle" '
                         f'font-family="DejaVu Sans" font-size="20" fill="rgb(52,46,54)">'
                         f'{person} / {mood}</text>')
    body_text = "\n  ".join(parts)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n  {body_text}\n</svg>\n')


# --------------------------------------------------------------------------
# Application icon: the happy woman on a rounded square of the game's panel
# colours, for the launcher, the window and the page's favicon
# --------------------------------------------------------------------------

ICON_PERSON, ICON_MOOD = "woman", "happy"
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256, 512]


def icon_svg():
    face = face_svg(ICON_PERSON, ICON_MOOD)
    inner = face[face.index("<g "):face.rindex("</svg>")]
    # The face is clipped to the tile, so the shoulders end at its edge.
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">\n'
            f'<defs><clipPath id="tile"><rect x="16" y="16" width="480" height="480" rx="96"/></clipPath></defs>\n'
            f'<rect x="16" y="16" width="480" height="480" rx="96" fill="rgb(243,232,245)"/>\n'
            f'<g clip-path="url(#tile)"><g transform="translate(256 262) scale(0.8) translate(-256 -256)">\n'
            f'{inner}</g></g>\n'
            f'<rect x="22" y="22" width="468" height="468" rx="90" fill="none" stroke="rgb(146,104,150)" '
            f'stroke-width="12"/>\n</svg>\n')


# --------------------------------------------------------------------------

def render(svg_text, out_png, tmp, size=None):
    src = os.path.join(tmp, "in.svg")
    with open(src, "w", encoding="utf-8") as fh:
        fh.write(svg_text)
    scale = [f"--width={size}", f"--height={size}"] if size else []
    subprocess.run(["rsvg-convert", "--format=png", *scale, "-o", out_png, src], check=True)


def build(out_root, keep_svg=None):
    icons = os.path.join(out_root, "assets", "icons")
    docs = os.path.join(out_root, "docs")
    os.makedirs(icons, exist_ok=True)
    os.makedirs(docs, exist_ok=True)
    pngs = {}
    with tempfile.TemporaryDirectory() as tmp:
        for person in PEOPLE:
            for mood in MOODS:
                svg = face_svg(person, mood)
                if keep_svg:
                    os.makedirs(keep_svg, exist_ok=True)
                    with open(os.path.join(keep_svg, f"{person}_{mood}.svg"), "w") as fh:
                        fh.write(svg)
                path = os.path.join(icons, f"{person}_{mood}.png")
                render(svg, path, tmp)
                with open(path, "rb") as fh:
                    pngs[(person, mood)] = fh.read()
        render(sheet_svg(pngs), os.path.join(docs, "faces_contact_sheet.png"), tmp)
        app = os.path.join(out_root, "assets", "app_icon")
        os.makedirs(app, exist_ok=True)
        svg = icon_svg()
        with open(os.path.join(app, "ondari.svg"), "w", encoding="utf-8") as fh:
            fh.write(svg)
        for size in ICON_SIZES:
            render(svg, os.path.join(app, f"ondari_{size}.png"), tmp, size)


def outputs():
    names = [os.path.join("assets", "icons", f"{p}_{m}.png") for p in PEOPLE for m in MOODS]
    icon = [os.path.join("assets", "app_icon", "ondari.svg")]
    icon += [os.path.join("assets", "app_icon", f"ondari_{size}.png") for size in ICON_SIZES]
    return names + [os.path.join("docs", "faces_contact_sheet.png")] + icon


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
        build(args.out, args.svg)
        return 0
    with tempfile.TemporaryDirectory() as scratch:
        build(scratch, args.svg)
        bad = []
        for rel in outputs():
            a = os.path.join(args.out, rel)
            b = os.path.join(scratch, rel)
            if not os.path.exists(a) or open(a, "rb").read() != open(b, "rb").read():
                bad.append(rel)
        for rel in bad:
            print(f"differs: {rel}")
        print("all files match" if not bad else f"{len(bad)} file(s) differ")
        return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
