/*
 * Carries a face from its layout units to pixels. Face::at() turns each point by a depth worked
 * out from its position, adds the jaw's drop and gives picture units, which Painter::device()
 * zooms, places and scales to the canvas. Face::draw() sets the painting order from back to front,
 * and the shapes rely on it to cover one another.
 */
#include "faces/face_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace faces::detail {

namespace {

constexpr double ZOOM = 1.05;  // the head fills the square
constexpr double MAX_TURN = 11 * std::numbers::pi / 180;
constexpr double HEAD_W = 0.93;  // skull, hair and ears are this much narrower than laid out

}  // namespace

void catmull_rom_controls(const Points& pts, std::size_t i, bool closed, PointF& c1, PointF& c2, PointF& end) {
    const std::size_t n = pts.size();
    PointF p0, p1, p2, p3;
    if (closed) {
        p0 = pts[(i + n - 1) % n], p1 = pts[i % n], p2 = pts[(i + 1) % n], p3 = pts[(i + 2) % n];
    } else {
        // An open curve has no neighbour beyond its ends, so the end point stands in for it; i + 1
        // must be a valid index.
        p0 = i > 0 ? pts[i - 1] : pts[i];
        p1 = pts[i], p2 = pts[i + 1];
        p3 = i + 2 < n ? pts[i + 2] : pts[i + 1];
    }
    // For points at x = 0, 6, 12 and 18 the controls fall at 8 and 10, evenly spaced along the
    // segment from 6 to 12.
    c1 = {p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6};
    c2 = {p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6};
    end = p2;
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

Painter::Painter(gfx::Canvas& canvas, double place_scale, double place_x, double place_y)
    : canvas_(canvas), place_scale_(place_scale), place_x_(place_x), place_y_(place_y),
      scale_(ZOOM * place_scale * canvas.width() / REFERENCE_SIZE) {}

PointF Painter::device(PointF p) const {
    const double k = canvas_.width() / REFERENCE_SIZE;
    return {(place_x_ + place_scale_ * (CX + (p.x - CX) * ZOOM)) * k,
            (place_y_ + place_scale_ * (CY + (p.y - CY) * ZOOM)) * k};
}

void Painter::smooth(gfx::Path& path, const Points& pts, bool closed, bool carry_on) const {
    if (pts.empty()) return;
    if (carry_on) {
        path.line_to(device(pts[0]));
    } else {
        path.move_to(device(pts[0]));
    }
    const std::size_t segments = closed ? pts.size() : pts.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        PointF c1, c2, end;
        catmull_rom_controls(pts, i, closed, c1, c2, end);
        path.cubic_to(device(c1), device(c2), device(end));
    }
    if (closed) path.close();
}

gfx::Path Painter::smooth(const Points& pts, bool closed) const {
    gfx::Path path;
    smooth(path, pts, closed);
    return path;
}

gfx::Path Painter::outline(const Points& first, const Points& second) const {
    gfx::Path path;
    smooth(path, first);
    smooth(path, second, false, true);
    path.close();
    return path;
}

gfx::Path Painter::polygon(const Points& pts) const {
    gfx::Path path;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i == 0) {
            path.move_to(device(pts[i]));
        } else {
            path.line_to(device(pts[i]));
        }
    }
    path.close();
    return path;
}

gfx::Path Painter::ellipse(PointF centre, double rx, double ry) const {
    gfx::Path path;
    path.add_ellipse(device(centre), width(rx), width(ry));
    return path;
}

void Painter::fill(const gfx::Path& path, gfx::Color color, gfx::Color edge, double edge_width) {
    canvas_.fill(path, color);
    canvas_.stroke(path, width(edge_width), edge);
}

Face::Face(const PersonStyle& style, const ActionUnits& au, double turn, double gaze_x, double gaze_y, Painter& painter)
    : p_(style), au_(au), turn_(turn * MAX_TURN), gaze_x_(gaze_x), gaze_y_(gaze_y), jaw_(28 * au[26]), paint_(painter) {}

// The skull is deepest at x = 0, y = 20 and flat from 172 outward on either side. The nose adds
// its full 34 at x = 0 from y = 50 until just short of 80.
double Face::depth(double x, double y) const {
    const double across = std::clamp(1 - (x / 172) * (x / 172), 0.0, 1.0);
    double z = 118 * std::sqrt(across) * (1 - ((y - 20) / 300) * ((y - 20) / 300));
    if (-20 < y && y < 80) z += 34 * clamp01(1 - std::fabs(x) / 28) * clamp01((y + 20) / 70);  // the nose
    return z;
}

// The jaw's drop comes first, so depth is read where the point ends up. At a turn of 1 (11
// degrees) a point at x = 0 with depth 118 shifts about 22.5 units sideways.
PointF Face::at(double x, double y, double jaw) const {
    y += jaw * jaw_;
    const double z = depth(x, y);
    return {CX + x * std::cos(turn_) + z * std::sin(turn_), CY + y};
}

Points Face::pts(const Points& points, double jaw) const {
    Points out;
    out.reserve(points.size());
    for (const PointF& q : points) out.push_back(at(q, jaw));
    return out;
}

Points Face::head_pts(const Points& points) const {
    Points out;
    out.reserve(points.size());
    for (const PointF& q : points) out.push_back(at(q.x * HEAD_W, q.y));
    return out;
}

Points Face::outline_pts() const {
    Points half = p_.head;
    Points all = half;
    // The half's first and last points are not mirrored, so the loop closes without doubling them.
    // The style's head needs at least two points, or size() - 2 wraps round.
    for (std::size_t i = half.size() - 2; i >= 1; --i) all.push_back({-half[i].x, half[i].y});
    Points out;
    // The jaw moves nothing at y = 60 or above, takes y = 125 half its drop and y = 190 all of it.
    for (const PointF& q : all) out.push_back(at(q.x * HEAD_W, q.y, clamp01((q.y - 60) / 130)));
    return out;
}

void Face::line(const Points& points, double width, double deep, const gfx::Color* color, double jaw) {
    // Fainter lines are left out altogether. At deep 0.5 a width of 3 becomes 2.85, with opacity
    // 0.625.
    if (deep < 0.08) return;
    paint_.stroke(paint_.smooth(pts(points, jaw)), color ? *color : p_.line, width * (0.7 + 0.5 * deep),
                  clamp01(0.25 + 0.75 * deep));
}

void Face::draw() {
    hair_back();
    neck_and_clothes();
    ears();
    paint_.fill(paint_.smooth(outline_pts(), true), p_.skin, p_.outline, 5);
    forehead_lines();
    between_brows();
    nose();
    folds();
    mouth();
    eye(-1);
    eye(1);
    hair_front();
    // Last, so that hair over the forehead does not hide the brows.
    brows();
}

}  // namespace faces::detail
