#pragma once

#include <vector>

namespace gfx {

// A point in pixels with a fraction; vector shapes are laid out in these.
struct PointF {
    double x = 0;
    double y = 0;
};

// A shape's outline as polylines: curves are flattened as they are added,
// fine enough for the pixels they land on.
class Path {
public:
    struct Contour {
        std::vector<PointF> points;
        bool closed = false;
    };

    void move_to(PointF p);
    void line_to(PointF p);
    void cubic_to(PointF c1, PointF c2, PointF end);
    void close();
    // A whole ellipse as its own closed contour.
    void add_ellipse(PointF centre, double rx, double ry);

    const std::vector<Contour>& contours() const { return contours_; }
    bool empty() const { return contours_.empty(); }

private:
    std::vector<Contour> contours_;
};

}  // namespace gfx
