/*
 * Builds outlines as point lists, flattening curves into chords as they arrive. Only the last
 * contour grows; once it is closed, the next line or curve starts a new one.
 */
#include "gfx/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

namespace {

double distance(PointF a, PointF b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

void Path::move_to(PointF p) { contours_.push_back({{p}, false}); }

void Path::line_to(PointF p) {
    if (contours_.empty() || contours_.back().closed) {
        move_to(p);
        return;
    }
    contours_.back().points.push_back(p);
}

void Path::cubic_to(PointF c1, PointF c2, PointF end) {
    // With no open contour the curve starts at c1, so its first leg has no length.
    if (contours_.empty() || contours_.back().closed) move_to(c1);
    std::vector<PointF>& points = contours_.back().points;
    // Copied, because push_back below can move the stored points.
    const PointF start = points.back();
    // The control polygon's length bounds the curve's: a step of about two
    // pixels keeps the chords within a small fraction of a pixel of the curve.
    const double length = distance(start, c1) + distance(c1, c2) + distance(c2, end);
    // A length of 30 gives 15 steps; beyond 128 the cap of 64 stretches the chords.
    const int steps = std::clamp(static_cast<int>(std::ceil(length / 2.0)), 1, 64);
    for (int k = 1; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        points.push_back({a * start.x + b * c1.x + c * c2.x + d * end.x, a * start.y + b * c1.y + c * c2.y + d * end.y});
    }
}

void Path::close() {
    if (!contours_.empty()) contours_.back().closed = true;
}

void Path::add_ellipse(PointF centre, double rx, double ry) {
    // A larger radius of 10 gives 62.8 / 1.5, so 42 points.
    const int steps = std::clamp(static_cast<int>(std::ceil(2 * std::numbers::pi * std::max(rx, ry) / 1.5)), 12, 256);
    Contour contour;
    contour.closed = true;
    // The full turn is left out, since it would repeat the first point.
    for (int k = 0; k < steps; ++k) {
        const double angle = 2 * std::numbers::pi * k / steps;
        contour.points.push_back({centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle)});
    }
    contours_.push_back(std::move(contour));
}

}  // namespace gfx
