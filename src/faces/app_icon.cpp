// The application's icon: the first happy woman on a rounded tile of the
// game's panel colours, the shoulders ending at the tile's edge.
#include <algorithm>

#include "faces/face_drawer.h"
#include "faces/face_model.h"
#include "gfx/canvas.h"

namespace faces {

namespace {

// A rounded rectangle in picture units (a 512-pixel square) scaled by k.
gfx::Path rounded(double x, double y, double w, double h, double r, double k) {
    constexpr double kappa = 0.5522847498;  // a quarter circle as one cubic
    const double c = r * kappa;
    auto at = [k](double px, double py) { return gfx::PointF{px * k, py * k}; };
    gfx::Path p;
    p.move_to(at(x + r, y));
    p.line_to(at(x + w - r, y));
    p.cubic_to(at(x + w - r + c, y), at(x + w, y + r - c), at(x + w, y + r));
    p.line_to(at(x + w, y + h - r));
    p.cubic_to(at(x + w, y + h - r + c), at(x + w - r + c, y + h), at(x + w - r, y + h));
    p.line_to(at(x + r, y + h));
    p.cubic_to(at(x + r - c, y + h), at(x, y + h - r + c), at(x, y + h - r));
    p.line_to(at(x, y + r));
    p.cubic_to(at(x, y + r - c), at(x + r - c, y), at(x + r, y));
    p.close();
    return p;
}

}  // namespace

gfx::Surface draw_app_icon(int size) {
    const int side = std::max(size, 1);
    const double k = side / detail::REFERENCE_SIZE;
    gfx::Canvas canvas(side, side);
    const gfx::Path tile = rounded(16, 16, 480, 480, 96, k);
    canvas.fill(tile, gfx::rgb(243, 232, 245));
    canvas.push_clip(tile);
    // The face at 0.86 of its size, its middle 14 units below the tile's.
    constexpr double scale = 0.86;
    detail::Painter painter(canvas, scale, 256 - scale * 256, 270 - scale * 256);
    const std::span<const FacePicture> happy = pictures_of("woman", "happy");
    detail::Face(person_style("woman"), happy[0].au, happy[0].turn, happy[0].gaze_x, happy[0].gaze_y, painter).draw();
    canvas.pop_clip();
    canvas.stroke(rounded(22, 22, 468, 468, 90, k), 12 * k, gfx::rgb(146, 104, 150));
    return canvas.to_surface();
}

}  // namespace faces
