// The brows, the forehead and the eyes, from AU1, AU2, AU4, AU5, AU6, AU7 and AU41.
#include <algorithm>
#include <cmath>

#include "faces/face_model.h"

namespace faces::detail {

namespace {

constexpr double EYE_X = 68;    // from the face's middle to each eye centre
constexpr double EYE_HALF = 35;  // half an eye's width
// positions along an eye, inner corner to outer corner (growing toward the ear)
constexpr double EYE_U[6] = {-35, -21, -5, 10, 23, 35};

PointF eye_pt(int side, double u, double v) { return {side * (EYE_X + u), v}; }

// Points along the smooth curve through pts, per_segment to a segment.
Points sample(const Points& pts, int per_segment = 8) {
    Points out{pts[0]};
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const PointF p1 = pts[i];
        PointF c1, c2, p2;
        catmull_rom_controls(pts, i, false, c1, c2, p2);
        for (int k = 1; k <= per_segment; ++k) {
            const double t = static_cast<double>(k) / per_segment, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            out.push_back({a * p1.x + b * c1.x + c * c2.x + d * p2.x, a * p1.y + b * c1.y + c * c2.y + d * p2.y});
        }
    }
    return out;
}

// The outline of a band along a curve whose width goes through `widths`
// (one per point): a brow, thick inside and thin at its tail.
Points ribbon(const Points& pts, const std::vector<double>& widths) {
    const Points line = sample(pts);
    const std::size_t n = line.size();
    Points left, right;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / static_cast<double>(n - 1) * static_cast<double>(widths.size() - 1);
        const std::size_t i = std::min(static_cast<std::size_t>(t), widths.size() - 2);
        const double w = widths[i] + (widths[i + 1] - widths[i]) * (t - static_cast<double>(i));
        const PointF a = line[k > 0 ? k - 1 : 0], b = line[std::min(k + 1, n - 1)];
        const double dx = b.x - a.x, dy = b.y - a.y;
        double norm = std::hypot(dx, dy);
        if (norm == 0) norm = 1;
        const double nx = -dy / norm, ny = dx / norm, h = w / 2;
        left.push_back({line[k].x + nx * h, line[k].y + ny * h});
        right.push_back({line[k].x - nx * h, line[k].y - ny * h});
    }
    left.insert(left.end(), right.rbegin(), right.rend());
    return left;
}

}  // namespace

void Face::brows() {
    const double a1 = au(1), a2 = au(2), a4 = au(4), g = p_.brow_gain;
    const double xs[4] = {24, 42, 76, 108};
    // with the inner raiser at work the lowerer mostly pulls the brows
    // together, so the inner ends rise and the brows slant (sad, worried)
    const double dy[4] = {-32 * a1 - 3 * a2 + 16 * a4 * (1 - 0.65 * a1), -22 * a1 - 6 * a2 + 13 * a4 * (1 - 0.55 * a1),
                          -4 * a1 - 14 * a2 + 10 * a4, 4 * a1 - 13 * a2 + 3 * a4};
    const double dx[4] = {-8 * a4, -6 * a4, -3 * a4, 0};
    for (int side : {-1, 1}) {
        Points points;
        for (int i = 0; i < 4; ++i) points.push_back(at(side * (xs[i] + g * dx[i]), p_.brow_y[i] + g * dy[i]));
        // the lowered brow bunches up and looks heavier
        std::vector<double> widths;
        for (double w : p_.brow_w) widths.push_back(w * (1 + 0.2 * a4));
        paint_.fill(paint_.polygon(ribbon(points, widths)), p_.brow);
    }
}

void Face::forehead_lines() {
    const double a1 = au(1), a2 = au(2), a4 = au(4), age = p_.age;
    const double lift = std::max(a1, a2);
    const double deep = clamp01(lift * (0.45 + 0.6 * age) + 0.3 * age);
    const int rows = age > 0.5 ? 4 : 3;
    for (int k = 0; k < rows; ++k) {
        const double y = -80 - (13 - 2 * age) * k - 6 * lift;
        // AU2 spreads the lines across the forehead and arches them like the
        // brows; AU1 alone (or with AU4) keeps them short, raised in the middle
        const double reach = 22 + 30 * a1 + 62 * a2 + 40 * age - 8 * k;
        if (reach < 10) continue;
        const double middle = -5 * a1 * (1 - a2) + 2 * a4 - 4 * a2;
        const double ends = 5 * a2 + 2 * (1 - a2) * a1;
        line({{-reach, y + ends}, {-reach / 2, y + middle * 0.6}, {0, y + middle}, {reach / 2, y + middle * 0.6},
              {reach, y + ends}},
             3.4, deep * (1 - 0.12 * k));
    }
}

// Vertical lines from the brow lowerer; with the inner raiser too, short
// horizontal ones over the nose root as well (the grief muscles).
void Face::between_brows() {
    const double a1 = au(1), a4 = au(4), g = p_.brow_gain;
    const double s = clamp01(a4 * (1.1 - 0.45 * a1) + 0.15 * p_.age * a4);
    for (int side : {-1, 1}) {
        const double top = -46 - 4 * a1 + 8 * a4 * g;
        line({{side * 9.0, top}, {side * 7.0, top + 10}, {side * 8.0, top + 22}}, 3.6, s);
    }
    if (a1 > 0.3 && a4 > 0.3) {
        const double y = -58 - 10 * a1;
        line({{-14, y + 2}, {0, y - 2}, {14, y + 2}}, 3.0, a1 * a4 * 1.1);
    }
}

void Face::lid_heights(double upper[6], double lower[6]) const {
    const double a1 = au(1), a5 = au(5), a6 = au(6), a7 = au(7), a41 = au(41);
    const double up0[6] = {1, -11, -16, -15.5, -11, -2}, low0[6] = {1, 9, 12.5, 12.5, 9, -1};
    const double raise[6] = {0, -7, -9, -9, -7, -1}, droop[6] = {0, 3, 6, 8, 9, 3}, inner_up[6] = {0, -3, -2, 0, 0, 0};
    const double tighten_up[6] = {0, 2, 3, 3, 2, 0}, tighten_low[6] = {0, -4, -6, -6, -4, 0};
    const double cheek_up[6] = {0, 2, 3, 3, 3, 1}, cheek_low[6] = {0, -6, -10, -10, -7, -1};
    for (int i = 0; i < 6; ++i) {
        upper[i] = up0[i] + a5 * raise[i] + a41 * droop[i] + a1 * a41 * inner_up[i] + 0.6 * a7 * tighten_up[i] +
                   a6 * cheek_up[i];
        lower[i] = low0[i] + a7 * tighten_low[i] + a6 * cheek_low[i] + a5 * (i > 0 && i < 5 ? 1 : 0);
        lower[i] = std::max(lower[i], upper[i] + (i == 0 || i == 5 ? 0 : 3));
    }
}

void Face::eye(int side) {
    const double a4 = au(4), a5 = au(5), a6 = au(6), a7 = au(7);
    double upper[6], lower[6];
    lid_heights(upper, lower);
    Points up, low;
    for (int i = 0; i < 6; ++i) up.push_back(at(eye_pt(side, EYE_U[i], upper[i])));
    for (int i = 0; i < 6; ++i) low.push_back(at(eye_pt(side, EYE_U[i], lower[i])));
    const Points low_back(low.rbegin(), low.rend());
    const gfx::Path opening = paint_.outline(up, low_back);
    paint_.fill(opening, EYE_WHITE);
    const PointF iris = at(side * EYE_X + 9 * gaze_x_, 1 + 5 * gaze_y_);
    const double r = 15;
    paint_.push_clip(opening);
    const gfx::Path iris_shape = paint_.circle(iris, r);
    paint_.fill(iris_shape, p_.iris, INK, 2);
    paint_.fill(paint_.circle(iris, r * 0.45), PUPIL);
    paint_.fill(paint_.circle({iris.x + 4, iris.y - 4.5}, 3), gfx::rgb(255, 255, 255));
    paint_.stroke(paint_.smooth(up), EYE_SHADE, 7);
    paint_.pop_clip();
    // lower lid rim, then the upper lid: the strongest line of the eye
    paint_.stroke(paint_.smooth(low), p_.outline, 2.6);
    paint_.stroke(paint_.smooth(up), INK, p_.lid_w);
    if (p_.lashes) {
        gfx::Path lash;
        lash.move_to(paint_.device(up.back()));
        lash.line_to(paint_.device(at(side * (EYE_X + EYE_HALF + 9), upper[5] - 6)));
        paint_.stroke(lash, INK, 4);
    }
    // the lid fold above: it follows the lid, pushed down by the brows
    // lowering and hidden when the lid is raised far
    const double fold_gap[6] = {6, 8, 9, 9, 7, 4};
    Points fold;
    for (int i = 1; i < 5; ++i) {
        const double gap = fold_gap[i] * (1 - 0.45 * a5) + 2 * au(41) - 2 * a4 - 2 * a7;
        fold.push_back(eye_pt(side, EYE_U[i], upper[i] - std::max(gap, 3.5)));
    }
    line(fold, 3.0, 0.55 + 0.3 * p_.age);
    // under the eye: the cheek raiser's bulge below the lower lid, and age's bag
    const double bulge = clamp01(a6 + 0.35 * p_.age + 0.3 * a7 * (1 - a6));
    Points under;
    for (int i = 1; i < 5; ++i) under.push_back(eye_pt(side, EYE_U[i], lower[i] + 9 + 3 * p_.age));
    line(under, 3.0, bulge * 0.85);
    // crow's feet: the cheek raiser's mark beside the eye, deepened by age
    const double feet = clamp01(a6 * (0.8 + 0.4 * p_.age) + 0.3 * p_.age);
    const double rays[3][3] = {{-7, -14, 16}, {0, 1, 18}, {7, 15, 15}};
    for (const auto& ray : rays) {
        const PointF start = eye_pt(side, EYE_HALF + 7, upper[5] + ray[0]);
        const PointF end = eye_pt(side, EYE_HALF + 7 + ray[2], upper[5] + ray[1]);
        line({start, {(start.x + end.x) / 2, (start.y + end.y) / 2 + 1}, end}, 3.0, feet);
    }
}

}  // namespace faces::detail
