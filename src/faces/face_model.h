#pragma once

// Private to faces: one face being drawn, from its person and the action
// units it shows. Every moving part is placed from the action units; nothing
// is drawn per mood. Shapes are laid out in face units and pass through at(),
// which turns the head a little about its vertical axis and lets the jaw drop.

#include <vector>

#include "faces/face_tables.h"
#include "faces/person_style.h"
#include "gfx/canvas.h"
#include "gfx/path.h"

namespace faces::detail {

using gfx::PointF;
using Points = std::vector<PointF>;

inline constexpr double REFERENCE_SIZE = 512;
inline constexpr double CX = 256, CY = 250;  // where the point between the eyes lands
inline constexpr double MOUTH_Y = 118;

double clamp01(double v);

// Bezier control points of the Catmull-Rom segment from pts[i] to pts[i+1]
// of an open or closed curve through every point.
void catmull_rom_controls(const Points& pts, std::size_t i, bool closed, PointF& c1, PointF& c2, PointF& end);

// Paints shapes given in picture units (a 512-pixel square) onto a canvas
// of any size, with the whole face zoomed a little about its middle, then
// scaled by `place_scale` and moved by (place_x, place_y) picture units
// (the icon's tile holds the face smaller).
class Painter {
public:
    explicit Painter(gfx::Canvas& canvas, double place_scale = 1.0, double place_x = 0.0, double place_y = 0.0);
    PointF device(PointF p) const;
    double width(double w) const { return w * scale_; }

    // A smooth curve through every point (Catmull-Rom as cubic Beziers),
    // started as a new contour or carried on from the path's last point.
    void smooth(gfx::Path& path, const Points& pts, bool closed = false, bool carry_on = false) const;
    gfx::Path smooth(const Points& pts, bool closed = false) const;
    // A closed shape: a curve along `first`, then along `second`.
    gfx::Path outline(const Points& first, const Points& second) const;
    gfx::Path polygon(const Points& pts) const;
    gfx::Path circle(PointF centre, double r) const { return ellipse(centre, r, r); }
    gfx::Path ellipse(PointF centre, double rx, double ry) const;

    void fill(const gfx::Path& path, gfx::Color color) { canvas_.fill(path, color); }
    void fill(const gfx::Path& path, gfx::Color color, gfx::Color edge, double edge_width);
    void stroke(const gfx::Path& path, gfx::Color color, double w, double opacity = 1.0) {
        canvas_.stroke(path, width(w), color, opacity);
    }
    void push_clip(const gfx::Path& path) { canvas_.push_clip(path); }
    void pop_clip() { canvas_.pop_clip(); }

private:
    gfx::Canvas& canvas_;
    double place_scale_, place_x_, place_y_;
    double scale_;
};

struct MouthShape {
    double w, corner, centre, lateral, tu, tl, gap, raise;
};

class Face {
public:
    Face(const PersonStyle& style, const ActionUnits& au, double turn, double gaze_x, double gaze_y, Painter& painter);
    void draw();

private:
    double au(int unit) const { return au_[unit]; }
    PointF at(double x, double y, double jaw = 0) const;
    PointF at(PointF p, double jaw = 0) const { return at(p.x, p.y, jaw); }
    Points pts(const Points& points, double jaw = 0) const;
    Points head_pts(const Points& points) const;
    double depth(double x, double y) const;
    Points outline_pts() const;
    // A skin line (wrinkle or fold): darker and wider the deeper it is.
    void line(const Points& points, double width, double deep, const gfx::Color* color = nullptr, double jaw = 0);
    void line(const Points& points, double width, double deep, gfx::Color color) { line(points, width, deep, &color); }

    void brows();
    void forehead_lines();
    void between_brows();
    void lid_heights(double upper[6], double lower[6]) const;
    void eye(int side);
    void nose();
    void folds();
    MouthShape mouth_shape() const;
    void mouth();
    void mouth_inside(const MouthShape& m, const Points& top_inner, const Points& bottom_inner, const Points& bot_pts);
    void ears();
    void neck_and_clothes();
    void hair_back();
    void hair_front();

    const PersonStyle& p_;
    ActionUnits au_;
    double turn_;
    double gaze_x_, gaze_y_;
    double jaw_;
    Painter& paint_;
};

}  // namespace faces::detail
