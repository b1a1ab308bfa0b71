#!/usr/bin/env python3
"""Draws strength_course's CSV as an SVG chart: above, each mood's strength
game by game against its known 79 % point (dashed); below, the share of
right answers per game with the 70-90 % band.

    build-release/strength_course keen 1 | tools/strength_chart.py > docs/strength_course.svg
"""
import csv
import sys

COLOURS = ["#d08a1e", "#3a6fb0", "#c0413b", "#7a52a8", "#3f8f5a"]
WIDTH, LEFT, RIGHT = 760, 64, 130
TOP_Y, TOP_H = 40, 260
LOW_Y, LOW_H = 350, 130


def main():
    rows = list(csv.DictReader(sys.stdin))
    if not rows:
        sys.exit("strength_chart: no rows on standard input")
    moods = [name for name in rows[0] if name not in ("game", "share_right") and not name.endswith("_point")]
    games = [int(row["game"]) for row in rows]
    last = max(games)
    plot_w = WIDTH - LEFT - RIGHT

    def x(game):
        return LEFT + (game - 1) * plot_w / max(1, last - 1)

    def y_strength(value):
        return TOP_Y + TOP_H * (1 - value / 100)

    def y_share(value):  # 0.5-1.0 over the lower panel
        return LOW_Y + LOW_H * (1 - (value - 0.5) / 0.5)

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="530" '
           f'font-family="sans-serif" font-size="12">',
           f'<rect width="{WIDTH}" height="530" fill="white"/>',
           f'<text x="{LEFT}" y="22" font-size="14">Strength of each mood\'s faces (mean per game; '
           f'dashed: the simulated resident\'s 79 % point)</text>']
    for value in range(0, 101, 20):
        yy = y_strength(value)
        out.append(f'<line x1="{LEFT}" y1="{yy:.1f}" x2="{LEFT + plot_w}" y2="{yy:.1f}" stroke="#e4e4e4"/>')
        out.append(f'<text x="{LEFT - 8}" y="{yy + 4:.1f}" text-anchor="end">{value} %</text>')
    # the moods' names at their lines' ends, pushed apart so none overlaps
    label_y = {}
    for mood in sorted(moods, key=lambda m: y_strength(float(rows[-1][m]))):
        wanted = y_strength(float(rows[-1][mood])) + 4
        label_y[mood] = max([wanted] + [placed + 15 for placed in label_y.values()])
    for index, mood in enumerate(moods):
        colour = COLOURS[index % len(COLOURS)]
        point = float(rows[0][mood + "_point"])
        out.append(f'<line x1="{LEFT}" y1="{y_strength(point):.1f}" x2="{LEFT + plot_w}" '
                   f'y2="{y_strength(point):.1f}" stroke="{colour}" stroke-dasharray="5,4" stroke-width="1"/>')
        path = " ".join(f"{x(g):.1f},{y_strength(float(row[mood])):.1f}" for g, row in zip(games, rows))
        out.append(f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="2"/>')
        out.append(f'<text x="{LEFT + plot_w + 8}" y="{label_y[mood]:.1f}" '
                   f'fill="{colour}">{mood} ({point:.0f})</text>')

    out.append(f'<text x="{LEFT}" y="{LOW_Y - 14}" font-size="14">Share of right answers per game '
               f'(band: 70-90 %)</text>')
    out.append(f'<rect x="{LEFT}" y="{y_share(0.9):.1f}" width="{plot_w}" '
               f'height="{y_share(0.7) - y_share(0.9):.1f}" fill="#eef3ea"/>')
    for value in (0.5, 0.7, 0.9, 1.0):
        yy = y_share(value)
        out.append(f'<line x1="{LEFT}" y1="{yy:.1f}" x2="{LEFT + plot_w}" y2="{yy:.1f}" stroke="#e4e4e4"/>')
        out.append(f'<text x="{LEFT - 8}" y="{yy + 4:.1f}" text-anchor="end">{value * 100:.0f} %</text>')
    path = " ".join(f"{x(g):.1f},{y_share(float(row['share_right'])):.1f}" for g, row in zip(games, rows))
    out.append(f'<polyline points="{path}" fill="none" stroke="#333" stroke-width="2"/>')
    for g in sorted({1, 10, 20, 30, last}):
        out.append(f'<text x="{x(g):.1f}" y="{LOW_Y + LOW_H + 18}" text-anchor="middle">{g}</text>')
    out.append(f'<text x="{LEFT + plot_w / 2:.1f}" y="{LOW_Y + LOW_H + 38}" text-anchor="middle">game</text>')
    out.append("</svg>")
    print("\n".join(out))


if __name__ == "__main__":
    main()
