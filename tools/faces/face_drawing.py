"""Draws one face as SVG from its person and its table of action units.

Every moving part is placed from the action units (see expressions.py): the
brows from AU1, AU2 and AU4, the lids from AU5, AU6, AU7 and AU41, the lines
of the forehead, between the brows, beside the eyes and from the nose to the
mouth from the same muscles, and the mouth from AU10 to AU26.  Nothing is
drawn per mood: a mood is only the muscles it moves.

Shapes are laid out in face units (see people.py) and pass through `Face.at`,
which turns the head a little about its vertical axis and lets the jaw drop.
"""

import math

from people import EYE_SHADE, EYE_WHITE, INK, MOUTH_INSIDE, PERSON, TEETH, TEETH_EDGE, TONGUE
from svg_paths import clamp, f, fill, pt, ribbon, smooth, stroke

SIZE = 512
CX, CY = 256, 250          # where the point between the eyes lands in the picture
EYE_X = 68                 # distance from the face's middle to each eye centre
EYE_HALF = 35              # half an eye's width
MOUTH_Y = 118
ZOOM = 1.05                # the head fills the square
MAX_TURN = math.radians(11)
HEAD_W = 0.93              # the skull, hair and ears are this much narrower than drawn in people.py
# u positions along an eye, inner corner to outer corner (u grows toward the ear)
EYE_U = [-35, -21, -5, 10, 23, 35]


class Face:
    def __init__(self, person, table, uid):
        self.p = PERSON[person]
        self.person = person
        self.aus = table["au"]
        self.gaze = table["gaze"]
        self.turn = table["turn"] * MAX_TURN
        self.uid = uid
        # the jaw opens the mouth and lowers the chin
        self.jaw = 28 * self.au(26)

    def au(self, n):
        return self.aus.get(n, 0.0)

    # -------------------------------------------------------------- geometry

    def depth(self, x, y):
        """How far a point of the face stands out toward the viewer."""
        across = clamp(1 - (x / 172) ** 2, 0, 1)
        z = 118 * math.sqrt(across) * (1 - ((y - 20) / 300) ** 2)
        if -20 < y < 80:  # the nose
            z += 34 * clamp(1 - abs(x) / 28) * clamp((y + 20) / 70)
        return z

    def at(self, x, y, jaw=0.0):
        """Picture point of a face point; `jaw` is how far it follows the jaw."""
        y += jaw * self.jaw
        z = self.depth(x, y)
        xr = x * math.cos(self.turn) + z * math.sin(self.turn)
        return (CX + xr, CY + y)

    def pts(self, points, jaw=0.0):
        return [self.at(x, y, jaw) for x, y in points]

    def head_pts(self, points):
        """Points of the skull, hair, ears and neck, which are narrower than the face's layout."""
        return [self.at(x * HEAD_W, y) for x, y in points]

    def jaw_of(self, y):
        """How far a point of the outline moves with the jaw."""
        return clamp((y - 60) / 130)

    def outline_pts(self):
        half = self.p["head"]
        right = [(x, y) for x, y in half]
        left = [(-x, y) for x, y in reversed(half[1:-1])]
        return [self.at(x * HEAD_W, y, self.jaw_of(y)) for x, y in right + left]

    # ------------------------------------------------------------- the parts

    def svg(self):
        parts = []
        parts += self.hair_back()
        parts += self.neck_and_clothes()
        parts += self.ears()
        head = smooth(self.outline_pts(), closed=True)
        parts.append(fill(head, self.p["skin"], edge=self.p["outline"], edge_width=5))
        parts += self.forehead_lines()
        parts += self.between_brows()
        parts += self.nose()
        parts += self.folds()
        parts += self.mouth()
        for side in (-1, 1):
            parts += self.eye(side)
        parts += self.hair_front()
        for side in (-1, 1):
            parts += self.brow(side)
        return parts

    def line(self, points, width, strength, color=None, jaw=0.0):
        """A skin line (wrinkle or fold): darker and wider the deeper it is."""
        if strength < 0.08:
            return []
        color = color or self.p["line"]
        return [stroke(smooth(self.pts(points, jaw)), color, width * (0.7 + 0.5 * strength),
                       opacity=clamp(0.25 + 0.75 * strength))]

    # ---- brows -------------------------------------------------------------

    def brow_points(self, side):
        a1, a2, a4 = self.au(1), self.au(2), self.au(4)
        g = self.p["brow_gain"]
        xs = [24, 42, 76, 108]
        ys = list(self.p["brow_y"])
        # with the inner raiser at work the lowerer mostly pulls the brows
        # together, so the inner ends rise and the brows slant (sad, worried)
        dy = [-32 * a1 - 3 * a2 + 16 * a4 * (1 - 0.65 * a1),
              -22 * a1 - 6 * a2 + 13 * a4 * (1 - 0.55 * a1),
              -4 * a1 - 14 * a2 + 10 * a4,
              4 * a1 - 13 * a2 + 3 * a4]
        dx = [-8 * a4, -6 * a4, -3 * a4, 0]
        return [(side * (x + g * ddx), y + g * d) for x, y, d, ddx in zip(xs, ys, dy, dx)]

    def brow(self, side):
        points = self.pts(self.brow_points(side))
        # the lowered brow bunches up and looks heavier
        widths = [w * (1 + 0.2 * self.au(4)) for w in self.p["brow_w"]]
        return [fill(ribbon(points, widths), self.p["brow"])]

    # ---- forehead ----------------------------------------------------------

    def forehead_lines(self):
        a1, a2, a4 = self.au(1), self.au(2), self.au(4)
        age = self.p["age"]
        lift = max(a1, a2)
        strength = clamp(lift * (0.45 + 0.6 * age) + 0.3 * age)
        out = []
        rows = 4 if age > 0.5 else 3
        for k in range(rows):
            y = -80 - (13 - 2 * age) * k - 6 * lift
            # AU2 spreads the lines across the forehead and arches them like
            # the brows; AU1 alone (or with AU4) keeps them short, raised in the middle
            reach = 22 + 30 * a1 + 62 * a2 + 40 * age - 8 * k
            if reach < 10:
                continue
            middle = -5 * a1 * (1 - a2) + 2 * a4 - 4 * a2
            ends = 5 * a2 + 2 * (1 - a2) * a1
            pts = [(-reach, y + ends), (-reach / 2, y + middle * 0.6), (0, y + middle),
                   (reach / 2, y + middle * 0.6), (reach, y + ends)]
            out += self.line(pts, 3.4, strength * (1 - 0.12 * k))
        return out

    def between_brows(self):
        """Vertical lines from the brow lowerer; with the inner raiser too, short
        horizontal ones over the nose root as well (the grief muscles)."""
        a1, a4 = self.au(1), self.au(4)
        g = self.p["brow_gain"]
        out = []
        s = clamp(a4 * (1.1 - 0.45 * a1) + 0.15 * self.p["age"] * a4)
        for side in (-1, 1):
            top = -46 - 4 * a1 + 8 * a4 * g
            out += self.line([(side * 9, top), (side * 7, top + 10), (side * 8, top + 22)], 3.6, s)
        if a1 > 0.3 and a4 > 0.3:
            y = -58 - 10 * a1
            out += self.line([(-14, y + 2), (0, y - 2), (14, y + 2)], 3.0, a1 * a4 * 1.1)
        return out

    # ---- eyes --------------------------------------------------------------

    def lid_heights(self):
        """Upper and lower lid heights at EYE_U (negative is up)."""
        a1, a4, a5, a6, a7, a41 = (self.au(n) for n in (1, 4, 5, 6, 7, 41))
        upper = [1, -11, -16, -15.5, -11, -2]
        lower = [1, 9, 12.5, 12.5, 9, -1]
        raise_ = [0, -7, -9, -9, -7, -1]
        droop = [0, 3, 6, 8, 9, 3]
        inner_up = [0, -3, -2, 0, 0, 0]
        tighten_up = [0, 2, 3, 3, 2, 0]
        tighten_low = [0, -4, -6, -6, -4, 0]
        cheek_up = [0, 2, 3, 3, 3, 1]
        cheek_low = [0, -6, -10, -10, -7, -1]
        for i in range(6):
            upper[i] += (a5 * raise_[i] + a41 * droop[i] + a1 * a41 * inner_up[i]
                         + 0.6 * a7 * tighten_up[i] + a6 * cheek_up[i])
            lower[i] += a7 * tighten_low[i] + a6 * cheek_low[i] + a5 * (1 if 0 < i < 5 else 0)
            lower[i] = max(lower[i], upper[i] + (0 if i in (0, 5) else 3))
        return upper, lower

    def eye_pt(self, side, u, v):
        return (side * (EYE_X + u), v)

    def eye(self, side):
        p = self.p
        a4, a5, a6, a7 = self.au(4), self.au(5), self.au(6), self.au(7)
        upper, lower = self.lid_heights()
        up = self.pts([self.eye_pt(side, u, v) for u, v in zip(EYE_U, upper)])
        low = self.pts([self.eye_pt(side, u, v) for u, v in zip(EYE_U, lower)])
        opening = smooth(up)[0:] + " " + smooth(low[::-1]).replace("M", "L", 1) + " Z"
        clip = f"eye{self.uid}_{side + 1}"
        out = [f'<clipPath id="{clip}"><path d="{opening}"/></clipPath>',
               fill(opening, EYE_WHITE)]
        gx, gy = self.gaze
        ix, iy = self.at(side * EYE_X + 9 * gx, 1 + 5 * gy)
        r = 15
        out.append(f'<g clip-path="url(#{clip})">'
                   f'<circle cx="{f(ix)}" cy="{f(iy)}" r="{f(r)}" fill="{p["iris"]}" stroke="{INK}" stroke-width="2"/>'
                   f'<circle cx="{f(ix)}" cy="{f(iy)}" r="{f(r * 0.45)}" fill="#1f1719"/>'
                   f'<circle cx="{f(ix + 4)}" cy="{f(iy - 4.5)}" r="3" fill="#ffffff"/>'
                   + stroke(smooth(up), EYE_SHADE, 7) + '</g>')
        # lower lid rim, then the upper lid: the strongest line of the eye
        out.append(stroke(smooth(low), p["outline"], 2.6))
        out.append(stroke(smooth(up), INK, p["lid_w"]))
        if p["lashes"]:
            o = up[-1]
            tip = self.at(side * (EYE_X + EYE_HALF + 9), upper[-1] - 6)
            out.append(stroke(f"M {pt(o)} L {pt(tip)}", INK, 4))
        # the lid fold above: it follows the lid, pushed down by the brows
        # lowering and hidden when the lid is raised far
        fold_gap = [6, 8, 9, 9, 7, 4]
        fold = []
        for i, (u, v) in enumerate(zip(EYE_U[1:-1], upper[1:-1]), start=1):
            gap = fold_gap[i] * (1 - 0.45 * a5) + 2 * self.au(41) - 2 * a4 - 2 * a7
            fold.append(self.eye_pt(side, u, v - max(gap, 3.5)))
        out += self.line(fold, 3.0, 0.55 + 0.3 * p["age"])
        # under the eye: the cheek raiser's bulge below the lower lid, and age's bag
        bulge = clamp(a6 + 0.35 * p["age"] + 0.3 * a7 * (1 - a6))
        under = [self.eye_pt(side, u, v + 9 + 3 * p["age"]) for u, v in zip(EYE_U[1:-1], lower[1:-1])]
        out += self.line(under, 3.0, bulge * 0.85)
        # crow's feet: the cheek raiser's mark beside the eye, deepened by age
        feet = clamp(a6 * (0.8 + 0.4 * p["age"]) + 0.3 * p["age"])
        for v0, v1, reach in ((-7, -14, 16), (0, 1, 18), (7, 15, 15)):
            start = self.eye_pt(side, EYE_HALF + 7, upper[-1] + v0)
            end = self.eye_pt(side, EYE_HALF + 7 + reach, upper[-1] + v1)
            mid = ((start[0] + end[0]) / 2, (start[1] + end[1]) / 2 + 1)
            out += self.line([start, mid, end], 3.0, feet)
        return out

    # ---- cheeks, nose, folds ------------------------------------------------

    def nose(self):
        p = self.p
        lift = 3 * self.au(10) + 1.5 * self.au(6) * self.au(12)
        out = []
        # a bridge line on the side turned away, to give the nose its form
        far = -1 if self.turn >= 0 else 1
        out += self.line([(far * 12, -16), (far * 15, 14), (far * 17, 40)], 3.4, 0.45, color=p["shade"])
        for side in (-1, 1):
            wing = [(side * 14, 46 - lift), (side * 24, 56 - lift), (side * 23, 65 - lift), (side * 16, 69 - lift)]
            out.append(stroke(smooth(self.pts(wing)), p["outline"], 4.2))
            nostril = [(side * 12, 68 - lift), (side * 8, 66.5 - lift), (side * 4.5, 69 - lift)]
            out.append(stroke(smooth(self.pts(nostril)), "#6e4038", 3.6))
        out += self.line([(-5, 71.5 - lift), (0, 73 - lift), (5, 71.5 - lift)], 3.0, 0.45, color=p["outline"])
        return out

    def folds(self):
        """The lines from the nose wings round the mouth corners: AU12 and AU10
        deepen and lift them; age keeps them."""
        a10, a12, a20 = self.au(10), self.au(12), self.au(20)
        age = self.p["age"]
        m = self.mouth_shape()
        s = clamp(0.04 + 0.85 * a12 + 0.5 * a10 + 0.25 * a20 + 0.5 * age)
        out = []
        for side in (-1, 1):
            cx, cy = m["w"] + 9 + 3 * a12, MOUTH_Y + m["corner"]
            pts = [(side * 25, 50 - 4 * a12 - 3 * a10),
                   (side * (cx * 0.62 + 12), 74 - 4 * a12),
                   (side * (cx + 2), cy - 8),
                   (side * (cx - 2 + 3 * age), cy + 10 + 10 * age)]
            out += self.line(pts, 3.8, s)
        if age > 0.5:  # the upper lip's fine vertical lines
            for x in (-16, -6, 7, 17):
                out += self.line([(x, 96), (x * 1.05, 104)], 2.2, 0.45)
        return out

    # ---- mouth -------------------------------------------------------------

    def mouth_shape(self):
        a10, a12, a15, a17, a20, a23, a24, a25, a26 = (self.au(n) for n in (10, 12, 15, 17, 20, 23, 24, 25, 26))
        p = self.p
        w = (48 + p["mouth_dx"] + 16 * a12 + 16 * a20 - 6 * a23 - 4 * a24 - 16 * a26 * (1 - a20) * (1 - a12))
        corner = -18 * a12 + 13 * a15 + 4 * a20 + 3 * a10 + 1.5 * a24
        centre = -3.5 * a17 - 2 * a10 + 2.5 * a12
        lateral = centre + (corner - centre) * (0.5 - 0.22 * a12 + 0.1 * a15) + 2 * a15
        thin = clamp(1 - 0.55 * a23 - 0.45 * a24, 0.25, 1)
        tu = p["lip_upper"] * thin * (1 - 0.2 * a12)
        tl = p["lip_lower"] * thin * (1 - 0.25 * a20) * (1 - 0.1 * a12)
        gap = (a25 * (5 + 14 * a12 + 8 * a20) + (12 * a10 if a25 > 0.2 else 0)) if a25 > 0.1 else 0.0
        return dict(w=w, corner=corner, centre=centre, lateral=lateral, tu=tu, tl=tl, gap=gap,
                    raise_=5 * a10 + 1.5 * a25)

    def mouth(self):
        p = self.p
        m = self.mouth_shape()
        w, y0 = m["w"], MOUTH_Y
        a10, a15, a17, a20, a24, a26 = (self.au(n) for n in (10, 15, 17, 20, 24, 26))
        # the line where the lips meet, corner to corner
        meet = [(-w, y0 + m["corner"]), (-0.55 * w, y0 + m["lateral"]), (0, y0 + m["centre"]),
                (0.55 * w, y0 + m["lateral"]), (w, y0 + m["corner"])]
        open_ = m["gap"] > 0.5 or a26 > 0.05
        # the snarling upper lip (AU10) lifts along its whole length: a square mouth
        shape = 0.6 - 0.4 * a10
        top_inner = [(x, y - (m["raise_"] * (1 - abs(x) / w) ** (0.5 - 0.4 * a10) if open_ else 0)) for x, y in meet]
        bottom_inner = []
        for x, y in meet:
            k = 1 - (abs(x) / w) ** 2
            depth = (m["gap"] * (k ** shape)) if open_ else 0
            bottom_inner.append((x, y + depth))
        # the lips' outer edges
        tu, tl = m["tu"], m["tl"]
        # the bow of the upper lip flattens as the corners are pulled down
        bow = 0.25 * (1 - 0.8 * a15)
        upper_edge = [(-w, y0 + m["corner"]), (-0.55 * w, top_inner[1][1] - tu * 0.85),
                      (-0.2 * w, top_inner[2][1] - tu * (0.8 + bow)), (0, top_inner[2][1] - tu * 0.8),
                      (0.2 * w, top_inner[2][1] - tu * (0.8 + bow)), (0.55 * w, top_inner[3][1] - tu * 0.85),
                      (w, y0 + m["corner"])]
        lower_edge = [(-w, y0 + m["corner"]), (-0.5 * w, bottom_inner[1][1] + tl * 0.8),
                      (0, bottom_inner[2][1] + tl), (0.5 * w, bottom_inner[3][1] + tl * 0.8),
                      (w, y0 + m["corner"])]
        up_pts = self.pts(upper_edge)
        top_pts = self.pts(top_inner)
        # the lower lip hangs from the jaw, most in its middle
        def hang(x):
            return (1 - (abs(x) / w) ** 2) ** 0.6

        bot_pts = [self.at(x, y, hang(x)) for x, y in bottom_inner]
        low_pts = [self.at(x, y, hang(x)) for x, y in lower_edge]
        out = []
        upper_lip = smooth(up_pts) + " " + smooth(top_pts[::-1]).replace("M", "L", 1) + " Z"
        lower_lip = smooth(bot_pts) + " " + smooth(low_pts[::-1]).replace("M", "L", 1) + " Z"
        out.append(fill(lower_lip, p["lips"], edge=p["lip_edge"], edge_width=1.6))
        out.append(fill(upper_lip, p["lips"], edge=p["lip_edge"], edge_width=1.6))
        if open_ and (m["gap"] > 0.5 or self.jaw > 1):
            hole = smooth(top_pts) + " " + smooth(bot_pts[::-1]).replace("M", "L", 1) + " Z"
            clip = f"mouth{self.uid}"
            out.append(f'<clipPath id="{clip}"><path d="{hole}"/></clipPath>')
            out.append(fill(hole, MOUTH_INSIDE))
            inner = self.mouth_inside(m, top_inner, bottom_inner, bot_pts, hang)
            out.append(f'<g clip-path="url(#{clip})">' + "".join(inner) + "</g>")
            out.append(stroke(hole, INK, 4.2))
        else:
            out.append(stroke(smooth(self.pts(meet)), INK, 4.6))
        # skin around the mouth: the corners pulled down (AU15) or stretched (AU20),
        # lips pressed (AU24), and the chin pushed up (AU17)
        for side in (-1, 1):
            cx, cy = side * w, y0 + m["corner"]
            out += self.line([(cx + side * 4, cy + 3), (cx + side * 8, cy + 13), (cx + side * 9, cy + 22)],
                             3.2, a15 * 0.8 + 0.3 * self.p["age"] * a15)
            out += self.line([(cx + side * 5, cy - 8), (cx + side * 8, cy), (cx + side * 6, cy + 8)],
                             3.0, 0.8 * a20 + 0.6 * a24)
        chin_y = y0 + m["centre"] + m["gap"] + tl + 14
        sulcus = 0.3 + 0.6 * a17 + 0.2 * self.p["age"]
        out += self.line([(-15, chin_y + 2), (0, chin_y - 2 - 3 * a17), (15, chin_y + 2)], 3.2, sulcus, jaw=1.0)
        if a17 > 0.1:
            out += self.line([(-22, 170), (0, 164 - 4 * a17), (22, 170)], 2.6, a17 * 0.45, jaw=1.0)
        return out

    def mouth_inside(self, m, top_inner, bottom_inner, bot_pts, hang):
        """Teeth and tongue in an open mouth (drawn clipped to its opening)."""
        a10, a12, a20 = self.au(10), self.au(12), self.au(20)
        w = m["w"]
        inner = []
        # upper teeth under the upper lip; more show as the lip rises (AU10)
        # or the corners pull back (AU12, AU20)
        teeth_h = 9 + 7 * a10 + 5 * a12 + 3 * a20
        low_teeth = 5 * a20 + 7 * a10
        # with lower teeth showing too, the two rows meet at a dark bite line
        share = 0.52 if low_teeth > 1 else 1.0
        band = [(x, y + min(teeth_h * (1 - (abs(x) / w) ** 2) ** 0.5, share * (yb - y)))
                for (x, y), (_, yb) in zip(top_inner, bottom_inner)]
        inner.append(fill(smooth(self.pts(top_inner)) + " " +
                          smooth(self.pts(band)[::-1]).replace("M", "L", 1) + " Z",
                          TEETH, edge=TEETH_EDGE, edge_width=1.5))
        # lower teeth in a stretched (AU20) or snarling (AU10) mouth
        if low_teeth > 1:
            lband = [(x, y - min(low_teeth * (1 - (abs(x) / w) ** 2) ** 0.5, 0.4 * (y - yt)))
                     for (x, y), (_, yt) in zip(bottom_inner, top_inner)]
            lb = [self.at(x, y, hang(xx)) for (x, y), (xx, _) in zip(lband, bottom_inner)]
            inner.append(fill(smooth(bot_pts) + " " + smooth(lb[::-1]).replace("M", "L", 1) + " Z",
                              TEETH, edge=TEETH_EDGE, edge_width=1.5))
        if self.jaw > 8:
            tx, ty = self.at(0, MOUTH_Y + m["centre"] + m["gap"] + 4, 1.0)
            inner.append(f'<ellipse cx="{f(tx)}" cy="{f(ty)}" rx="{f(w * 0.55)}" ry="10" fill="{TONGUE}"/>')
        return inner

    # ---- head, hair, clothes -------------------------------------------------

    def ears(self):
        out = []
        for side in (-1, 1):
            pts = [(side * 156, -12), (side * 178, -22), (side * 186, 10), (side * 176, 52),
                   (side * 158, 70)]
            pp = self.head_pts(pts)
            out.append(fill(smooth(pp) + " Z", self.p["skin"], edge=self.p["outline"], edge_width=4.5))
            inner = self.head_pts([(side * 164, -2), (side * 176, 8), (side * 172, 40)])
            out.append(stroke(smooth(inner), self.p["line"], 3.5))
        return out

    def neck_and_clothes(self):
        p = self.p
        neck = self.head_pts([(-64, 120), (-62, 215), (0, 236), (62, 215), (64, 120)])
        out = [fill(smooth(neck) + " Z", p["shade"], edge=p["outline"], edge_width=4.5)]
        # shoulders, fixed: the head turns on the neck
        shoulders = [(CX - 200, SIZE), (CX - 190, 480), (CX - 120, 446), (CX - 60, 440),
                     (CX, 478), (CX + 60, 440), (CX + 120, 446), (CX + 190, 480), (CX + 200, SIZE)]
        out.append(fill(smooth(shoulders) + " Z", p["shirt"], edge=p["shirt_edge"], edge_width=4.5))
        if p["age"] > 0.5:
            for side in (-1, 1):
                out.append(stroke(smooth([(CX + side * 34, 430), (CX + side * 20, 460), (CX + side * 6, 478)]),
                                  p["line"], 3, opacity=0.7))
        return out

    def hair_back(self):
        p = self.p
        if self.person != "woman":
            return []
        pts = [(0, -220), (120, -206), (184, -130), (192, -20), (186, 90), (178, 170), (150, 206),
               (-150, 206), (-178, 170), (-186, 90), (-192, -20), (-184, -130), (-120, -212)]
        return [fill(smooth(self.head_pts(pts), closed=True), p["hair"], edge=p["hair_edge"], edge_width=4.5)]

    def hair_front(self):
        p = self.p
        out = []
        if self.person == "woman":
            # parted on her left, swept back from the forehead, over the ears
            shape = [(-176, 60), (-186, -40), (-176, -140), (-110, -206), (0, -216), (110, -206),
                     (176, -140), (186, -40), (176, 60), (160, 60), (158, -40), (150, -92), (120, -116),
                     (60, -128), (30, -132), (-10, -124), (-70, -116), (-124, -96), (-152, -60),
                     (-160, 0), (-160, 60)]
            out.append(fill(smooth(self.head_pts(shape), closed=True), p["hair"], edge=p["hair_edge"], edge_width=4.5))
            out.append(stroke(smooth(self.head_pts([(30, -132), (36, -170), (52, -206)])), p["hair_edge"], 3.5))
            out.append(stroke(smooth(self.head_pts([(-130, -170), (-70, -200), (10, -208)])), p["hair_light"], 9))
            out.append(stroke(smooth(self.head_pts([(-150, -70), (-130, -110), (-60, -140), (20, -150)])),
                              p["hair_light"], 4))
        elif self.person == "man":
            shape = [(-162, 10), (-170, -90), (-140, -176), (-60, -214), (40, -216), (130, -184),
                     (170, -100), (164, 10), (154, 10), (152, -70), (136, -106), (90, -124), (30, -126),
                     (-40, -130), (-100, -118), (-140, -92), (-150, -50), (-152, 10)]
            out.append(fill(smooth(self.head_pts(shape), closed=True), p["hair"], edge=p["hair_edge"], edge_width=4.5))
            out.append(stroke(smooth(self.head_pts([(-60, -128), (-66, -170), (-58, -208)])), p["hair_light"], 4))
            out.append(stroke(smooth(self.head_pts([(-20, -196), (40, -200), (100, -182)])), p["hair_light"], 8))
        else:
            # short grey curls around the crown and the temples
            ring = []
            n = 17
            for i in range(n):
                a = math.radians(200 - i * (220 / (n - 1)))
                ring.append((176 * math.cos(a), -70 - 150 * math.sin(a)))
            base = [(-164, 12), (-178, -80), (-150, -170), (-70, -222), (70, -222), (150, -170),
                    (178, -80), (164, 12), (154, 12), (150, -70), (132, -104), (80, -120),
                    (0, -124), (-80, -120), (-132, -104), (-150, -70), (-154, 12)]
            out.append(fill(smooth(self.head_pts(base), closed=True), p["hair"]))
            for x, y in ring:
                cx, cy = self.at(x * HEAD_W, y)
                out.append(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="30" fill="{p["hair"]}" '
                           f'stroke="{p["hair_edge"]}" stroke-width="4"/>')
            out.append(fill(smooth(self.head_pts(base), closed=True), p["hair"]))
            out.append(stroke(smooth(self.head_pts(base[8:])), p["hair_edge"], 4))
        return out


def face_svg(person, table, uid=0):
    parts = Face(person, table, uid).svg()
    body = "\n  ".join(parts)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">\n<g transform="translate({CX} {CY}) scale({f(ZOOM)}) '
            f'translate({-CX} {-CY})">\n  {body}\n</g>\n</svg>\n')


def region_centres(person, table):
    """Picture points of the middle of the brows and eyes, and of the mouth,
    where the same face parts of every picture can be compared."""
    face = Face(person, table, 0)

    def picture(p):
        return (CX + (p[0] - CX) * ZOOM, CY + (p[1] - CY) * ZOOM)

    return {"brows_and_eyes": picture(face.at(0, -28)), "mouth": picture(face.at(0, MOUTH_Y + 10))}
