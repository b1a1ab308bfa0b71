#!/usr/bin/python3
"""Scores a blind rating of faces drawn at several strengths against its key.

    tools/faces/legibility.py KEY.csv ANSWERS.csv OUT.svg

KEY.csv is what tools/faces/blind_set.sh wrote beside the rated folder (set,
file, person, mood, picture, strength); ANSWERS.csv the rater's file, mood and
certainty. Prints the share named right by mood and strength as a Markdown
table, then the faces taken for another mood, and writes a small line chart of
the shares (one line a mood, and everyone's in black) as SVG.
"""
import collections
import csv
import sys

MOODS = ["happy", "sad", "angry", "surprised", "worried", "calm"]
COLOURS = {"happy": "#d08a00", "sad": "#3a6fb0", "angry": "#b8433a",
           "surprised": "#7a4fb0", "worried": "#3f8f6a", "calm": "#808080", "all": "#000000"}


def score(key_path, answers_path):
    key = {r["file"]: r for r in csv.DictReader(open(key_path, encoding="utf-8")) if r["set"] == "as_is"}
    answers = {r["file"]: r for r in csv.DictReader(open(answers_path, encoding="utf-8"))}
    right = collections.defaultdict(lambda: [0, 0])
    taken_for = collections.Counter()
    for file, face in key.items():
        chosen = answers[file]["mood"]
        strength = int(face["strength"])
        for group in (face["mood"], "all"):
            right[(group, strength)][0] += chosen == face["mood"]
            right[(group, strength)][1] += 1
        if chosen != face["mood"]:
            taken_for[(strength, face["mood"], chosen)] += 1
    strengths = sorted({s for _, s in right})
    return right, taken_for, strengths


def table(right, strengths):
    lines = ["| mood | " + " | ".join(f"{s} %" for s in strengths) + " |",
             "|---|" + "---|" * len(strengths)]
    for mood in MOODS + ["all"]:
        cells = [f"{right[(mood, s)][0]}/{right[(mood, s)][1]}" for s in strengths]
        lines.append(f"| {mood} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def chart(right, strengths):
    width, height, left, top, plot_w, plot_h = 520, 300, 50, 20, 360, 230
    x = lambda s: left + (s - strengths[0]) * plot_w / (strengths[-1] - strengths[0])
    y = lambda share: top + plot_h * (1 - share)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
             f'font-family="sans-serif" font-size="12">', '<rect width="100%" height="100%" fill="#fff"/>']
    for tick in (0, 0.25, 0.5, 0.75, 1):
        parts.append(f'<line x1="{left}" x2="{left + plot_w}" y1="{y(tick)}" y2="{y(tick)}" stroke="#ddd"/>')
        parts.append(f'<text x="{left - 6}" y="{y(tick) + 4}" text-anchor="end">{int(tick * 100)} %</text>')
    for s in strengths:
        parts.append(f'<text x="{x(s)}" y="{top + plot_h + 16}" text-anchor="middle">{s} %</text>')
    parts.append(f'<text x="{left + plot_w / 2}" y="{height - 8}" text-anchor="middle">strength of the face</text>')
    for row, mood in enumerate(MOODS + ["all"]):
        points = " ".join(f"{x(s):.1f},{y(right[(mood, s)][0] / right[(mood, s)][1]):.1f}" for s in strengths)
        stroke = 3 if mood == "all" else 1.5
        parts.append(f'<polyline points="{points}" fill="none" stroke="{COLOURS[mood]}" stroke-width="{stroke}"/>')
        parts.append(f'<text x="{left + plot_w + 14}" y="{top + 14 + row * 18}" fill="{COLOURS[mood]}">{mood}</text>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    key_path, answers_path, svg_path = sys.argv[1:4]
    right, taken_for, strengths = score(key_path, answers_path)
    print(table(right, strengths))
    print()
    for (strength, mood, chosen), count in sorted(taken_for.items()):
        print(f"- {strength} %: {mood} named {chosen} ({count})")
    with open(svg_path, "w", encoding="utf-8") as out:
        out.write(chart(right, strengths))


if __name__ == "__main__":
    main()
