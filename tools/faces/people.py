"""The three people: colours, head shape, hair and how each expresses a mood.

Shapes are in face units: x to the picture's right and y down from the point
between the eyes; the head runs from about y = -205 (crown) to y = 192 (chin),
so the eyes sit near the middle of the head as in a real one.
"""

INK = "#33262a"          # lids, mouth line, iris rim: the strongest lines
EYE_WHITE = "#f7f2ec"
EYE_SHADE = "#e3d3cb"    # the upper lid's shadow on the eye white
MOUTH_INSIDE = "#5c2a31"
TEETH = "#f6f2ea"
TEETH_EDGE = "#cdbfb3"
TONGUE = "#b9606a"

PERSON = {
    "woman": dict(
        skin="#f4d8c5", shade="#e6b9a2", outline="#9c6b59", line="#b27e6b",
        lips="#c47479", lip_edge="#9e5257",
        hair="#3a2b2c", hair_edge="#211819", hair_light="#5b4547",
        brow="#3a2b2c", iris="#5b3c2c",
        shirt="#a7c2bd", shirt_edge="#7b9a95",
        # head outline, right half, crown to chin (mirrored for the left)
        head=[(0, -205), (98, -190), (148, -130), (154, -54), (152, 16), (142, 78),
              (122, 126), (84, 166), (38, 186), (0, 190)],
        brow_y=[-36, -42, -50, -41], brow_w=[9, 11, 9, 4],
        brow_gain=1.15,      # her brows travel far
        lid_w=5.4, lashes=True,
        lip_upper=8.5, lip_lower=11.0, mouth_dx=0,
        age=0.0,
    ),
    "man": dict(
        skin="#ecc6a6", shade="#d8a688", outline="#92604a", line="#a9755d",
        lips="#b97d73", lip_edge="#94594f",
        hair="#2c2523", hair_edge="#171211", hair_light="#4a403c",
        brow="#2c2523", iris="#4a3226",
        shirt="#9fb1cd", shirt_edge="#7789a8",
        head=[(0, -205), (100, -192), (150, -132), (160, -56), (160, 14), (156, 80),
              (147, 126), (120, 167), (60, 191), (0, 196)],
        brow_y=[-33, -37, -42, -36], brow_w=[13, 15, 12, 6],
        brow_gain=0.85,      # heavy brows that move less
        lid_w=5.0, lashes=False,
        lip_upper=6.5, lip_lower=9.0, mouth_dx=3,
        age=0.15,
    ),
    "elder": dict(
        skin="#f1d4c2", shade="#dfb29d", outline="#99695a", line="#a07868",
        lips="#b87276", lip_edge="#935459",
        hair="#dcd8de", hair_edge="#9a93a0", hair_light="#f3f1f4",
        brow="#5d545d", iris="#4e3a30",
        shirt="#c8b4cf", shirt_edge="#9f89a9",
        head=[(0, -205), (100, -190), (152, -128), (158, -52), (158, 18), (152, 84),
              (136, 134), (100, 172), (48, 190), (0, 194)],
        brow_y=[-35, -39, -45, -36], brow_w=[11, 12, 10, 5],
        brow_gain=0.85,      # her brows move least, her lines show most
        lid_w=5.0, lashes=False,
        lip_upper=5.5, lip_lower=8.0, mouth_dx=1,
        age=1.0,
    ),
}
