// What does not move with the muscles: ears, neck, clothes and hair.
#include <cmath>
#include <numbers>

#include "faces/face_model.h"

namespace faces::detail {

namespace {

// An open smooth curve closed by a straight line back to its start.
gfx::Path closed_curve(const Painter& paint, const Points& pts) {
    // Smoothed as an open curve, so both ends keep their corners; smoothing it as closed would
    // round the joining edge too.
    gfx::Path path = paint.smooth(pts);
    path.close();
    return path;
}

}  // namespace

// The head's skin is painted later and covers whatever part of the ears lies inside its outline.
// At the widest point 186 * 0.93 is about 173, past the 172 where depth() reaches 0, so a turn
// moves that point by the cosine alone.
void Face::ears() {
    for (int side : {-1, 1}) {
        const Points ear = head_pts({{side * 156.0, -12}, {side * 178.0, -22}, {side * 186.0, 10}, {side * 176.0, 52},
                                     {side * 158.0, 70}});
        paint_.fill(closed_curve(paint_, ear), p_.skin, p_.outline, 4.5);
        const Points inner = head_pts({{side * 164.0, -2}, {side * 176.0, 8}, {side * 172.0, 40}});
        paint_.stroke(paint_.smooth(inner), p_.line, 3.5);
    }
}

void Face::neck_and_clothes() {
    const Points neck = head_pts({{-64, 120}, {-62, 215}, {0, 236}, {62, 215}, {64, 120}});
    paint_.fill(closed_curve(paint_, neck), p_.shade, p_.outline, 4.5);
    // shoulders, fixed: the head turns on the neck
    const double s = REFERENCE_SIZE;
    // These are picture units that skip at(), so no turn reaches them, but Painter still zooms
    // them. At the default placement the ends at y = 512 land at 250 + 262 * 1.05, about 525,
    // which puts the closing line and its edge below the canvas.
    const Points shoulders{{CX - 200, s},      {CX - 190, 480}, {CX - 120, 446}, {CX - 60, 440}, {CX, 478},
                           {CX + 60, 440},     {CX + 120, 446}, {CX + 190, 480}, {CX + 200, s}};
    paint_.fill(closed_curve(paint_, shoulders), p_.shirt, p_.shirt_edge, 4.5);
    // Neck lines in the same fixed picture units, ending beside the collar's dip at (CX, 478).
    if (p_.age > 0.5) {
        for (int side : {-1, 1}) {
            paint_.stroke(paint_.smooth({{CX + side * 34, 430}, {CX + side * 20, 460}, {CX + side * 6, 478}}), p_.line,
                          3, 0.7);
        }
    }
}

void Face::hair_back() {
    // Long hair alone has a part behind the head; draw() paints it first so that the neck, ears
    // and skin land on top.
    if (p_.hair_style != Hair::Long) return;
    const Points back{{0, -220},    {120, -206},  {184, -130}, {192, -20},   {186, 90},    {178, 170},  {150, 206},
                      {-150, 206},  {-178, 170},  {-186, 90},  {-192, -20},  {-184, -130}, {-120, -212}};
    paint_.fill(paint_.smooth(head_pts(back), true), p_.hair, p_.hair_edge, 4.5);
}

void Face::hair_front() {
    switch (p_.hair_style) {
        case Hair::Long: {
            // parted on her left, swept back from the forehead, over the ears
            const Points shape{{-176, 60},  {-186, -40}, {-176, -140}, {-110, -206}, {0, -216},    {110, -206},
                               {176, -140}, {186, -40},  {176, 60},    {160, 60},    {158, -40},   {150, -92},
                               {120, -116}, {60, -128},  {30, -132},   {-10, -124},  {-70, -116},  {-124, -96},
                               {-152, -60}, {-160, 0},   {-160, 60}};
            // The points follow the outer edge from left to right, then return along the hairline,
            // so the closed curve is a band that leaves the face open.
            paint_.fill(paint_.smooth(head_pts(shape), true), p_.hair, p_.hair_edge, 4.5);
            // The parting starts on the hairline's own point (30, -132), so moving that point
            // means moving this one.
            paint_.stroke(paint_.smooth(head_pts({{30, -132}, {36, -170}, {52, -206}})), p_.hair_edge, 3.5);
            paint_.stroke(paint_.smooth(head_pts({{-130, -170}, {-70, -200}, {10, -208}})), p_.hair_light, 9);
            paint_.stroke(paint_.smooth(head_pts({{-150, -70}, {-130, -110}, {-60, -140}, {20, -150}})), p_.hair_light, 4);
            break;
        }
        case Hair::Short: {
            const Points shape{{-162, 10},  {-170, -90}, {-140, -176}, {-60, -214}, {40, -216},  {130, -184},
                               {170, -100}, {164, 10},   {154, 10},    {152, -70},  {136, -106}, {90, -124},
                               {30, -126},  {-40, -130}, {-100, -118}, {-140, -92}, {-150, -50}, {-152, 10}};
            paint_.fill(paint_.smooth(head_pts(shape), true), p_.hair, p_.hair_edge, 4.5);
            paint_.stroke(paint_.smooth(head_pts({{-60, -128}, {-66, -170}, {-58, -208}})), p_.hair_light, 4);
            paint_.stroke(paint_.smooth(head_pts({{-20, -196}, {40, -200}, {100, -182}})), p_.hair_light, 8);
            break;
        }
        case Hair::Curls: {
            // short grey curls around the crown and the temples
            const Points base{{-164, 12},  {-178, -80}, {-150, -170}, {-70, -222}, {70, -222},  {150, -170},
                              {178, -80},  {164, 12},   {154, 12},    {150, -70},  {132, -104}, {80, -120},
                              {0, -124},   {-80, -120}, {-132, -104}, {-150, -70}, {-154, 12}};
            const gfx::Path cap = paint_.smooth(head_pts(base), true);
            paint_.fill(cap, p_.hair);
            constexpr int n = 17;
            for (int i = 0; i < n; ++i) {
                // The 17 curls step 220 / 16 = 13.75 degrees, from 200 down to -20; i = 8 gives 90
                // degrees, the top of the crown at y = -220.
                const double a = (200.0 - i * (220.0 / (n - 1))) * std::numbers::pi / 180;
                // at() does not narrow x as head_pts() does, so 0.93 repeats HEAD_W from
                // face_model.cpp; the two have to change together.
                const PointF c = at(176 * std::cos(a) * 0.93, -70 - 150 * std::sin(a));
                paint_.fill(paint_.circle(c, 30), p_.hair, p_.hair_edge, 4);
            }
            // The second fill hides the curl outlines that lie inside the cap, so the curls read
            // as a bumpy rim and not as whole rings across the hair.
            paint_.fill(cap, p_.hair);
            // Index 8 is (154, 12), where the hairline starts, so the outer edge gets no line
            // here. Adding or reordering points in base shifts this.
            paint_.stroke(paint_.smooth(head_pts(Points(base.begin() + 8, base.end()))), p_.hair_edge, 4);
            break;
        }
        case Hair::Receding: {
            // white hair kept at the temples and round the back; the crown bare
            for (int side : {-1, 1}) {
                // Up the outer edge, then down the inner one; side mirrors the same tuft to the
                // other temple.
                const Points tuft{{side * 150.0, 30},   {side * 172.0, -10},  {side * 180.0, -70}, {side * 170.0, -122},
                                  {side * 140.0, -158}, {side * 142.0, -124}, {side * 150.0, -80}, {side * 150.0, -20},
                                  {side * 142.0, 30}};
                paint_.fill(paint_.smooth(head_pts(tuft), true), p_.hair, p_.hair_edge, 4);
                paint_.stroke(paint_.smooth(head_pts({{side * 164.0, -20}, {side * 168.0, -76}, {side * 152.0, -126}})),
                              p_.hair_light, 4);
            }
            // the bare crown's fine lines and its shine
            line({{-44, -150}, {0, -156}, {44, -150}}, 2.6, 0.35);
            paint_.stroke(paint_.smooth(head_pts({{-70, -176}, {-20, -190}, {30, -188}})), p_.hair_light, 7, 0.45);
            break;
        }
    }
}

}  // namespace faces::detail
