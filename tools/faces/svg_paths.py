"""Small SVG helpers: fixed-precision numbers, smooth curves through points, strokes."""

import math


def f(v):
    """Fixed-precision number text, so the SVG never depends on float repr."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pt(p):
    return f"{f(p[0])} {f(p[1])}"


def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def lerp(a, b, t):
    return a + (b - a) * t


def _controls(pts, i, closed):
    """Bezier control points of the Catmull-Rom segment from pts[i] to pts[i+1]."""
    n = len(pts)
    if closed:
        p0, p1, p2, p3 = pts[(i - 1) % n], pts[i % n], pts[(i + 1) % n], pts[(i + 2) % n]
    else:
        p0 = pts[i - 1] if i > 0 else pts[i]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < n else pts[i + 1]
    c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
    c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
    return p1, c1, c2, p2


def smooth(pts, closed=False):
    """Path data of a smooth curve through every point (Catmull-Rom as cubic Beziers)."""
    segments = len(pts) if closed else len(pts) - 1
    d = [f"M {pt(pts[0])}"]
    for i in range(segments):
        _, c1, c2, p2 = _controls(pts, i, closed)
        d.append(f"C {pt(c1)} {pt(c2)} {pt(p2)}")
    if closed:
        d.append("Z")
    return " ".join(d)


def sample(pts, per_segment=8):
    """Points along the same smooth curve, for shapes built around it."""
    out = [pts[0]]
    for i in range(len(pts) - 1):
        p1, c1, c2, p2 = _controls(pts, i, False)
        for k in range(1, per_segment + 1):
            t = k / per_segment
            a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
            out.append((a * p1[0] + b * c1[0] + c * c2[0] + d * p2[0],
                        a * p1[1] + b * c1[1] + c * c2[1] + d * p2[1]))
    return out


def ribbon(pts, widths, per_segment=8):
    """Closed outline of a band along a curve whose width goes through `widths`
    (one per point): the shape of a brow, thick inside and thin at its tail."""
    line = sample(pts, per_segment)
    n = len(line)
    ws = []
    for k in range(n):
        t = k / (n - 1) * (len(widths) - 1)
        i = min(int(t), len(widths) - 2)
        ws.append(lerp(widths[i], widths[i + 1], t - i))
    left, right = [], []
    for k in range(n):
        a = line[max(k - 1, 0)]
        b = line[min(k + 1, n - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        norm = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / norm, dx / norm
        h = ws[k] / 2
        left.append((line[k][0] + nx * h, line[k][1] + ny * h))
        right.append((line[k][0] - nx * h, line[k][1] - ny * h))
    outline = left + right[::-1]
    return "M " + " L ".join(pt(p) for p in outline) + " Z"


def stroke(d, color, width, opacity=1.0, cap="round"):
    extra = "" if opacity >= 0.999 else f' stroke-opacity="{f(opacity)}"'
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{f(width)}" '
            f'stroke-linecap="{cap}" stroke-linejoin="round"{extra}/>')


def fill(d, color, opacity=1.0, edge=None, edge_width=0):
    extra = "" if opacity >= 0.999 else f' fill-opacity="{f(opacity)}"'
    line = f' stroke="{edge}" stroke-width="{f(edge_width)}" stroke-linejoin="round"' if edge else ""
    return f'<path d="{d}" fill="{color}"{extra}{line}/>'
