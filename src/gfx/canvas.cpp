/*
 * Rasterises vector outlines into coverage masks and blends them into a floating-point picture
 * with premultiplied alpha. A fill or a stroke first becomes a Mask, limited to the part of the
 * canvas near the shape; paint() then weights the colour by that coverage, the opacity and the
 * innermost clip. push_clip() turns a fill mask into a canvas-sized layer already multiplied by
 * the one below it, so painting reads just the top of the stack. to_surface() divides the alpha
 * out again and rounds to 8 bits.
 */
#include "gfx/canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gfx {

namespace {

struct Box {
    int x0, y0, x1, y1;  // x1, y1 one past the end
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

Box bounds(const Path& path, double grow, int width, int height) {
    double lx = 1e300, ly = 1e300, hx = -1e300, hy = -1e300;
    for (const Path::Contour& c : path.contours()) {
        for (const PointF& p : c.points) {
            lx = std::min(lx, p.x), ly = std::min(ly, p.y), hx = std::max(hx, p.x), hy = std::max(hy, p.y);
        }
    }
    // The limits are still crossed when the path has no points at all.
    if (lx > hx) return {0, 0, 0, 0};
    // Clamped while still a double, because casting a value beyond int's range is undefined.
    auto clamp_to = [](double v, int hi) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(hi))); };
    return {clamp_to(std::floor(lx - grow), width), clamp_to(std::floor(ly - grow), height),
            clamp_to(std::ceil(hx + grow) + 1, width), clamp_to(std::ceil(hy + grow) + 1, height)};
}

// Adds one edge's signed area to an accumulation buffer of rows `stride`
// wide (the box plus two columns); summed along a row it gives coverage.
void accumulate_edge(std::vector<float>& acc, int stride, int rows, PointF p0, PointF p1) {
    // A horizontal edge bounds no area, and the slope below would divide by zero.
    if (p0.y == p1.y) return;
    double dir = 1.0;
    // The rows are walked downwards, so an upward edge is swapped and its direction kept as a
    // sign; the left and right sides of a shape then cancel once both are passed.
    if (p0.y > p1.y) {
        std::swap(p0, p1);
        dir = -1.0;
    }
    // An x clamped to the box's width still writes to ia + 1, which is the second spare column;
    // with one spare it would spill into the next row.
    const double max_x = stride - 2;
    const double dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    double x = p0.x;
    // An edge starting above the box enters it where it crosses y = 0: from (2, -4) with 0.5
    // across per row, at x = 4.
    if (p0.y < 0) x -= p0.y * dxdy;
    const int y_first = std::max(0, static_cast<int>(std::floor(p0.y)));
    const int y_last = std::min(rows, static_cast<int>(std::ceil(p1.y)));
    for (int y = y_first; y < y_last; ++y) {
        float* row = acc.data() + static_cast<std::ptrdiff_t>(y) * stride;
        // The height of the edge inside this row: an edge from y 0.25 to 1.5 has 0.75 in row 0 and
        // 0.5 in row 1.
        const double dy = std::min(y + 1.0, p1.y) - std::max(static_cast<double>(y), p0.y);
        const double x_next = x + dxdy * dy;
        const double d = dy * dir;
        // Left of the box everything counts as in its first column; right of it, as past it.
        const double xa = std::clamp(std::min(x, x_next), 0.0, max_x);
        const double xb = std::clamp(std::max(x, x_next), 0.0, max_x);
        const int ia = static_cast<int>(std::floor(xa));
        const int ib = static_cast<int>(std::ceil(xb));
        // The edge stays within one column here. A full-height edge at x = 1.25 adds 0.75 to
        // column 1 and 0.25 to column 2, so the running sum covers pixel 1 by 0.75 and everything
        // to its right by 1.
        if (ib <= ia + 1) {
            const double mid = 0.5 * (xa + xb) - ia;
            row[ia] += static_cast<float>(d - d * mid);
            row[ia + 1] += static_cast<float>(d * mid);
        } else {
            // Across several columns, a0 and am are the corner triangles in the first and last
            // pixel, and s is the share of the height per column. From x 0.5 to 2.5 over a full
            // row the additions are 0.0625, 0.4375, 0.4375 and 0.0625. They must total d, or the
            // rest of the row would keep a wrong coverage.
            const double s = 1.0 / (xb - xa);
            const double fa = xa - ia;
            const double a0 = 0.5 * s * (1 - fa) * (1 - fa);
            const double fb = xb - ib + 1;
            const double am = 0.5 * s * fb * fb;
            row[ia] += static_cast<float>(d * a0);
            if (ib == ia + 2) {
                row[ia + 1] += static_cast<float>(d * (1 - a0 - am));
            } else {
                const double a1 = s * (1.5 - fa);
                row[ia + 1] += static_cast<float>(d * (a1 - a0));
                for (int i = ia + 2; i < ib - 1; ++i) row[i] += static_cast<float>(d * s);
                const double a2 = a1 + (ib - ia - 3) * s;
                row[ib - 1] += static_cast<float>(d * (1 - a2 - am));
            }
            row[ib] += static_cast<float>(d * am);
        }
        // The unclamped x is carried on, so an edge that leaves the box sideways comes back at the
        // right place.
        x = x_next;
    }
}

}  // namespace

// Negative sizes become 0. pixels_ is sized from width_ and height_, so those two must stay
// declared before it. All zeros is fully transparent.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0.0f) {}

// Adds up the signed areas of all edges, then sums along each row. An empty box returns a mask
// without cover, which paint() skips.
Canvas::Mask Canvas::fill_mask(const Path& path) const {
    const Box box = bounds(path, 1.0, width_, height_);
    Mask mask{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, {}};
    if (box.empty()) return mask;
    const int stride = mask.width + 2;
    std::vector<float> acc(static_cast<std::size_t>(stride) * static_cast<std::size_t>(mask.height), 0.0f);
    for (const Path::Contour& c : path.contours()) {
        const std::size_t n = c.points.size();
        if (n < 2) continue;
        // A fill always closes its outline.
        for (std::size_t i = 0; i < n; ++i) {
            const PointF a = c.points[i];
            const PointF b = c.points[(i + 1) % n];
            accumulate_edge(acc, stride, mask.height, {a.x - mask.x, a.y - mask.y}, {b.x - mask.x, b.y - mask.y});
        }
    }
    mask.cover.resize(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height));
    for (int y = 0; y < mask.height; ++y) {
        float sum = 0;
        const float* row = acc.data() + static_cast<std::ptrdiff_t>(y) * stride;
        float* out = mask.cover.data() + static_cast<std::ptrdiff_t>(y) * mask.width;
        for (int x = 0; x < mask.width; ++x) {
            sum += row[x];
            // The sign only tells which way the outline runs. Two nested outlines in the same
            // direction sum to 2 and are capped at 1; in opposite directions they sum to 0 and
            // leave a hole.
            out[x] = std::min(1.0f, std::fabs(sum));
        }
    }
    return mask;
}

Canvas::Mask Canvas::stroke_mask(const Path& path, double line_width) const {
    const double half = line_width / 2;
    const Box box = bounds(path, half + 1.0, width_, height_);
    Mask mask{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, {}};
    // A width of zero or less also leaves cover empty, so nothing is painted.
    if (box.empty() || half <= 0) return mask;
    mask.cover.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0.0f);
    // Each pixel takes the coverage of the nearest piece of the line: the
    // overlap of the pixel's width with the band, which gives round ends and
    // joins and never paints a pixel twice.
    auto segment = [&](PointF a, PointF b) {
        const int x0 = std::max(mask.x, static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1)));
        const int y0 = std::max(mask.y, static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1)));
        const int x1 = std::min(mask.x + mask.width, static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1)));
        const int y1 = std::min(mask.y + mask.height, static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1)));
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        for (int y = y0; y < y1; ++y) {
            // Shifted back by mask.x so that the row can be indexed with canvas columns.
            float* row = mask.cover.data() + static_cast<std::ptrdiff_t>(y - mask.y) * mask.width - mask.x;
            const double py = y + 0.5;
            for (int x = x0; x < x1; ++x) {
                const double px = x + 0.5;
                // The nearest point of the piece to the pixel's centre; clamping t to its ends
                // makes the caps round. A piece of zero length would divide by zero, so it uses
                // its start.
                double t = length2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / length2 : 0.0;
                t = std::clamp(t, 0.0, 1.0);
                const double ex = px - (a.x + t * dx), ey = py - (a.y + t * dy);
                const double d = std::sqrt(ex * ex + ey * ey);
                const double cover = std::min(half, d + 0.5) - std::max(-half, d - 0.5);
                if (cover > row[x]) row[x] = static_cast<float>(std::min(cover, 1.0));
            }
        }
    };
    for (const Path::Contour& c : path.contours()) {
        const std::size_t n = c.points.size();
        if (n == 0) continue;
        // A lone point becomes a round dot.
        if (n == 1) segment(c.points[0], c.points[0]);
        for (std::size_t i = 0; i + 1 < n; ++i) segment(c.points[i], c.points[i + 1]);
        // With two points the closing piece would only repeat the first.
        if (c.closed && n > 2) segment(c.points[n - 1], c.points[0]);
    }
    return mask;
}

// Source-over blending with premultiplied colour. Half coverage at half opacity gives c = 0.25:
// opaque red on an empty pixel leaves red 0.25 and alpha 0.25, and the same again raises both to
// 0.4375.
void Canvas::paint(const Mask& mask, Color color, double opacity) {
    if (mask.cover.empty()) return;
    const float alpha = static_cast<float>(std::clamp(opacity, 0.0, 1.0) * color.a / 255.0);
    const float r = color.r / 255.0f, g = color.g / 255.0f, b = color.b / 255.0f;
    for (int y = 0; y < mask.height; ++y) {
        const float* cover = mask.cover.data() + static_cast<std::ptrdiff_t>(y) * mask.width;
        const std::size_t first = static_cast<std::size_t>(mask.y + y) * static_cast<std::size_t>(width_) +
                                  static_cast<std::size_t>(mask.x);
        float* px = pixels_.data() + first * 4;
        // Clip layers have the canvas's own layout, one value per pixel, so the same offset serves
        // both.
        const float* clip = clips_.empty() ? nullptr : clips_.back().data() + first;
        for (int x = 0; x < mask.width; ++x, px += 4) {
            float c = cover[x] * alpha;
            if (clip != nullptr) c *= clip[x];
            if (c <= 0.0f) continue;
            const float keep = 1.0f - c;
            px[0] = r * c + px[0] * keep;
            px[1] = g * c + px[1] * keep;
            px[2] = b * c + px[2] * keep;
            px[3] = c + px[3] * keep;
        }
    }
}

void Canvas::fill(const Path& path, Color color, double opacity) { paint(fill_mask(path), color, opacity); }

void Canvas::stroke(const Path& path, double line_width, Color color, double opacity) {
    paint(stroke_mask(path, line_width), color, opacity);
}

// Pixels outside the mask's box stay 0, so a clip with an empty path hides all later painting
// until it is popped.
void Canvas::push_clip(const Path& path) {
    const Mask mask = fill_mask(path);
    std::vector<float> clip(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0.0f);
    const float* outer = clips_.empty() ? nullptr : clips_.back().data();
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(mask.y + y) * static_cast<std::size_t>(width_) +
                                   static_cast<std::size_t>(mask.x + x);
            const float cover = mask.cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) +
                                           static_cast<std::size_t>(x)];
            // Soft edges multiply: 0.5 inside an outer 0.5 lets 0.25 through.
            clip[at] = outer != nullptr ? cover * outer[at] : cover;
        }
    }
    clips_.push_back(std::move(clip));
}

void Canvas::pop_clip() {
    if (!clips_.empty()) clips_.pop_back();
}

Surface Canvas::to_surface() const {
    Surface out = Surface::with_alpha(width_, height_);
    if (!out.valid()) return out;
    SDL_Surface* s = out.sdl();
    for (int y = 0; y < height_; ++y) {
        // The pitch is in bytes and may exceed the width, so rows are stepped as bytes.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
        const float* px = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4;
        for (int x = 0; x < width_; ++x, px += 4) {
            const float a = px[3];
            // Nothing was painted here, and dividing by the alpha would fail.
            if (a <= 0.0f) {
                row[x] = 0;
                continue;
            }
            // Takes the premultiplication out and rounds to the nearest step: red 0.25 with alpha
            // 0.25 becomes 255, stored beside an alpha of 64.
            auto channel = [a](float v) {
                return static_cast<std::uint32_t>(std::clamp(v / a, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            const auto alpha = static_cast<std::uint32_t>(std::min(a, 1.0f) * 255.0f + 0.5f);
            row[x] = alpha << 24 | channel(px[0]) << 16 | channel(px[1]) << 8 | channel(px[2]);
        }
    }
    return out;
}

}  // namespace gfx
