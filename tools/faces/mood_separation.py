"""Checks that the moods stay apart where a machine can tell.

For each person, the brows and eyes and the mouth of every picture are cut
out around where the drawing put them (so a turned head is compared part for
part) and shrunk to a coarse grid of grey levels.  Every picture must then lie
nearer the other pictures of its own mood (their mean) than the pictures of
any other mood: the moods differ from each other by more than the pictures
of one mood differ, and a machine that knew the rest would name each picture
right.
"""

from expressions import MOODS, PEOPLE, PICTURES, picture_name
from face_drawing import ZOOM, region_centres
from png_read import grey_rows

# Region sizes in picture pixels at 512 (face units times the zoom), and the
# grid cell the regions are averaged over.
REGIONS = {"brows_and_eyes": (250, 120), "mouth": (170, 120)}
CELL = 10


def descriptor(png, centres):
    width, height, rows = grey_rows(png)
    values = []
    for region, (w, h) in REGIONS.items():
        cx, cy = centres[region]
        w, h = int(w * ZOOM) // CELL * CELL, int(h * ZOOM) // CELL * CELL
        x0, y0 = int(round(cx - w / 2)), int(round(cy - h / 2))
        for gy in range(h // CELL):
            for gx in range(w // CELL):
                total = 0.0
                for y in range(y0 + gy * CELL, y0 + (gy + 1) * CELL):
                    row = rows[min(max(y, 0), height - 1)]
                    for x in range(x0 + gx * CELL, x0 + (gx + 1) * CELL):
                        total += row[min(max(x, 0), width - 1)]
                values.append(total / (CELL * CELL))
    return values


def distance(a, b):
    """Mean grey-level difference per grid cell."""
    return sum(abs(x - y) for x, y in zip(a, b)) / len(a)


def mean(vectors):
    return [sum(column) / len(vectors) for column in zip(*vectors)]


def separation(pngs):
    """Per person, the picture nearest to another mood: (ratio of its distance
    to that mood over its distance to its own mood, picture, mood, own
    distance, other distance). A ratio above 1 keeps every picture apart."""
    result = {}
    for person in PEOPLE:
        desc = {}
        for mood in MOODS:
            for index, table in enumerate(PICTURES[(person, mood)]):
                name = picture_name(person, mood, index)
                desc[name] = (mood, descriptor(pngs[name], region_centres(person, table)))
        worst = None
        for name, (mood, d) in desc.items():
            own = distance(d, mean([v for n, (m, v) in desc.items() if m == mood and n != name]))
            for other in MOODS:
                if other == mood:
                    continue
                near = distance(d, mean([v for m, v in desc.values() if m == other]))
                case = (near / own, name, other, own, near)
                if worst is None or case < worst:
                    worst = case
        result[person] = worst
    return result


def report(pngs):
    """Prints the narrowest margin per person; false when a picture lies
    nearer another mood than its own."""
    ok = True
    for person, (ratio, name, other, own, near) in separation(pngs).items():
        apart = ratio > 1.0
        ok = ok and apart
        print(f"{person}: moods apart by at least {ratio:.2f} x (narrowest: {name}, {own:.1f} from its own mood, "
              f"{near:.1f} from {other}){'' if apart else '  <- nearer another mood'}")
    return ok
