#pragma once

#include <vector>

#include "gfx/color.h"
#include "gfx/path.h"
#include "gfx/surface.h"

namespace gfx {

// A transparent picture painted with anti-aliased vector shapes, one over
// the other: filled outlines (non-zero winding) and strokes with round ends
// and joins, each with an opacity, optionally inside a clipping shape.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    void fill(const Path& path, Color color, double opacity = 1.0);
    void stroke(const Path& path, double line_width, Color color, double opacity = 1.0);

    // Later painting shows only inside the shape (and inside the clips
    // pushed before it), until the matching pop_clip().
    void push_clip(const Path& path);
    void pop_clip();

    // The picture with straight (not premultiplied) per-pixel alpha.
    Surface to_surface() const;

private:
    // Coverage of one shape, 0 to 1, over a box of the canvas.
    struct Mask {
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<float> cover;
    };
    Mask fill_mask(const Path& path) const;
    Mask stroke_mask(const Path& path, double line_width) const;
    void paint(const Mask& mask, Color color, double opacity);

    int width_;
    int height_;
    std::vector<float> pixels_;  // premultiplied r, g, b, a per pixel
    std::vector<std::vector<float>> clips_;  // each the coverage of all pushed so far; none: no clip
};

}  // namespace gfx
