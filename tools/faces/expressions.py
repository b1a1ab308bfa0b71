"""What every face picture shows: one table of facial action units per picture.

Each mood is the prototype of the Facial Action Coding System, made of the
muscles' actions (AU = action unit, intensity 0 to 1, where 0.2 is a trace
and 1 the strongest the face makes):

  AU1  inner brow raiser        AU2  outer brow raiser     AU4  brow lowerer
  AU5  upper lid raiser         AU6  cheek raiser          AU7  lid tightener
  AU10 upper lip raiser         AU12 lip corner puller     AU15 lip corner depressor
  AU17 chin raiser              AU20 lip stretcher         AU23 lip tightener
  AU24 lip presser              AU25 lips part             AU26 jaw drop
  AU41 upper lid droop

  happy      6 + 12 (25 for an open smile)
  sad        1 + 4 + 15 + 17, drooping upper lids (41), the gaze often down
  angry      4 + 5 + 7 + 23 and/or 24 (10 + 25 when the teeth show)
  surprised  1 + 2 + 5 + 25 + 26
  worried    1 + 2 + 4 + 5 + 20 + 25 (the fear family)
  calm       a face at rest, lids relaxed, the faintest lift of the lip corners

Besides the action units a picture has a gaze (gx, gy: -1 to 1, + is to the
picture's right and down) and a head turn (turn: -1 to 1, + turns the face to
the picture's right, at most about ten degrees).

The three people express each mood their own way: the woman moves her brows
far and smiles with her teeth; the man's heavy brows move less, he smiles with
closed lips and presses his lips in anger; the older woman's brows move least,
but age deepens every line the muscles make.  The first picture of each
person and mood is the plainest, frontal one; the others vary the intensity
(within the clearly readable range), the gaze, the turn and whether the mouth
is open.
"""

PEOPLE = ["woman", "man", "elder"]
MOODS = ["happy", "sad", "angry", "surprised", "worried", "calm"]


def pic(turn=0.0, gaze=(0.0, 0.0), **aus):
    """One picture's table: action units by number (au12=0.8), gaze and turn."""
    table = {int(k[2:]): v for k, v in aus.items()}
    return {"au": table, "turn": turn, "gaze": gaze}


PICTURES = {
    # ------------------------------------------------------------------ woman
    ("woman", "happy"): [
        pic(au6=0.85, au12=1.0, au25=0.8),
        pic(au6=0.85, au12=0.95, au25=0.7, turn=0.7, gaze=(-0.3, 0)),
        pic(au6=1.0, au12=1.0, au25=1.0, au26=0.35, turn=-0.5),
    ],
    ("woman", "sad"): [
        pic(au1=0.95, au4=0.6, au15=0.85, au17=0.6, au41=0.6, gaze=(0, 0.45)),
        pic(au1=0.85, au4=0.55, au15=0.75, au17=0.7, au41=0.7, turn=-0.6, gaze=(-0.3, 0.55)),
        pic(au1=1.0, au4=0.7, au15=1.0, au17=0.85, au41=0.5, turn=0.4, gaze=(0.2, 0.3)),
    ],
    ("woman", "angry"): [
        pic(au4=1.0, au5=0.6, au7=0.7, au23=0.8, au24=0.6),
        pic(au4=0.95, au5=0.7, au7=0.6, au10=0.7, au23=0.5, au25=0.7, turn=0.5),
        pic(au4=0.9, au5=0.5, au7=0.85, au17=0.5, au24=0.95, turn=-0.6, gaze=(0.35, 0)),
    ],
    ("woman", "surprised"): [
        pic(au1=1.0, au2=1.0, au5=1.0, au25=1.0, au26=0.8),
        pic(au1=0.85, au2=0.85, au5=0.8, au25=1.0, au26=0.6, turn=-0.6, gaze=(0.25, 0)),
        pic(au1=0.95, au2=0.95, au5=0.9, au25=1.0, au26=1.0, turn=0.4),
    ],
    ("woman", "worried"): [
        pic(au1=0.95, au2=0.3, au4=0.7, au5=0.75, au20=0.75, au25=0.55),
        pic(au1=0.85, au2=0.25, au4=0.65, au5=0.7, au20=0.7, au25=0.4, turn=0.5, gaze=(-0.5, 0)),
        pic(au1=1.0, au2=0.35, au4=0.75, au5=0.85, au20=0.9, au25=0.75, au26=0.2, turn=-0.4),
    ],
    ("woman", "calm"): [
        pic(au12=0.15, au41=0.2),
        pic(au12=0.12, au41=0.25, turn=0.6, gaze=(-0.25, 0)),
        pic(au12=0.2, au41=0.15, turn=-0.4, gaze=(0.15, 0)),
    ],
    # -------------------------------------------------------------------- man
    ("man", "happy"): [
        pic(au6=0.85, au12=0.95),
        pic(au6=0.85, au12=0.95, au25=0.45, turn=-0.6, gaze=(0.3, 0)),
        pic(au6=0.95, au12=1.0, au25=0.7, turn=0.5),
    ],
    ("man", "sad"): [
        pic(au1=0.9, au4=0.6, au15=0.8, au17=0.8, au41=0.65, gaze=(0, 0.45)),
        pic(au1=0.8, au4=0.55, au15=0.7, au17=0.7, au41=0.75, turn=0.6, gaze=(0.3, 0.55)),
        pic(au1=0.95, au4=0.65, au15=0.95, au17=0.9, au41=0.55, turn=-0.4, gaze=(-0.2, 0.35)),
    ],
    ("man", "angry"): [
        pic(au4=1.0, au5=0.55, au7=0.8, au17=0.4, au24=1.0),
        pic(au4=1.0, au5=0.6, au7=0.7, au23=0.9, au24=0.5, turn=-0.6),
        pic(au4=0.9, au5=0.7, au7=0.6, au10=0.8, au23=0.4, au25=0.75, turn=0.5, gaze=(-0.3, 0)),
    ],
    ("man", "surprised"): [
        pic(au1=0.9, au2=0.9, au5=1.0, au25=1.0, au26=0.9),
        pic(au1=0.8, au2=0.8, au5=0.85, au25=1.0, au26=0.7, turn=0.6, gaze=(-0.3, 0)),
        pic(au1=0.9, au2=0.9, au5=0.9, au25=1.0, au26=1.0, turn=-0.5),
    ],
    ("man", "worried"): [
        pic(au1=0.9, au2=0.3, au4=0.75, au5=0.7, au20=0.8, au25=0.45),
        pic(au1=0.85, au2=0.25, au4=0.7, au5=0.65, au20=0.75, au25=0.35, turn=-0.5, gaze=(0.5, 0)),
        pic(au1=0.95, au2=0.35, au4=0.8, au5=0.8, au20=0.9, au25=0.65, au26=0.2, turn=0.4),
    ],
    ("man", "calm"): [
        pic(au12=0.15, au41=0.2),
        pic(au12=0.12, au41=0.25, turn=-0.6, gaze=(0.25, 0)),
        pic(au12=0.2, au41=0.2, turn=0.4, gaze=(-0.15, 0)),
    ],
    # ------------------------------------------------------------------ elder
    ("elder", "happy"): [
        pic(au6=0.9, au12=0.95, au25=0.5),
        pic(au6=1.0, au12=1.0, turn=0.6, gaze=(-0.3, 0)),
        pic(au6=1.0, au12=1.0, au25=0.8, au26=0.2, turn=-0.5),
    ],
    ("elder", "sad"): [
        pic(au1=0.9, au4=0.55, au15=0.9, au17=0.7, au41=0.75, gaze=(0, 0.45)),
        pic(au1=0.85, au4=0.5, au15=0.8, au17=0.6, au41=0.8, turn=-0.6, gaze=(-0.3, 0.55)),
        pic(au1=0.95, au4=0.6, au15=1.0, au17=0.8, au41=0.65, turn=0.4, gaze=(0.2, 0.35)),
    ],
    ("elder", "angry"): [
        pic(au4=1.0, au5=0.7, au7=0.75, au23=0.85, au24=0.7),
        pic(au4=1.0, au5=0.7, au7=0.7, au17=0.5, au24=1.0, turn=0.6),
        pic(au4=1.0, au5=0.7, au7=0.65, au10=0.7, au23=0.5, au25=0.65, turn=-0.5, gaze=(0.3, 0)),
    ],
    ("elder", "surprised"): [
        pic(au1=0.95, au2=0.95, au5=0.95, au25=1.0, au26=0.75),
        pic(au1=0.85, au2=0.85, au5=0.8, au25=1.0, au26=0.6, turn=0.6, gaze=(-0.3, 0)),
        pic(au1=0.95, au2=0.95, au5=0.9, au25=1.0, au26=0.95, turn=-0.4),
    ],
    ("elder", "worried"): [
        pic(au1=0.95, au2=0.3, au4=0.7, au5=0.7, au20=0.75, au25=0.5),
        pic(au1=0.9, au2=0.25, au4=0.65, au5=0.65, au20=0.7, au25=0.4, turn=-0.5, gaze=(0.5, 0)),
        pic(au1=1.0, au2=0.35, au4=0.75, au5=0.8, au20=0.85, au25=0.7, au26=0.2, turn=0.4),
    ],
    ("elder", "calm"): [
        pic(au12=0.25, au41=0.15),
        pic(au12=0.2, au41=0.2, turn=0.6, gaze=(-0.25, 0)),
        pic(au12=0.28, au41=0.15, turn=-0.4, gaze=(0.15, 0)),
    ],
}


def picture_name(person, mood, index):
    """File stem of a picture: the first is woman_sad, the others woman_sad_2, ..."""
    return f"{person}_{mood}" if index == 0 else f"{person}_{mood}_{index + 1}"


def all_pictures():
    """(person, mood, index, table) for every picture, people first, then moods."""
    for person in PEOPLE:
        for mood in MOODS:
            for index, table in enumerate(PICTURES[(person, mood)]):
                yield person, mood, index, table
