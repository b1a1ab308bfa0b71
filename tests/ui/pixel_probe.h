#pragma once

#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "gfx/color.h"
#include "gfx/rect.h"
#include "gfx/surface.h"

// Pixel read-back helpers shared by the drawing tests. Drawing needs no
// video: surfaces and fonts start by themselves.
namespace probe {

inline bool same_rgb(gfx::Color a, gfx::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

inline bool near_rgb(gfx::Color a, gfx::Color b, int tolerance) {
    const auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

using PixelTest = std::function<bool(gfx::Color)>;

// Smallest rectangle within region holding every pixel that passes the test.
inline std::optional<gfx::Rect> bounds_of(const gfx::Surface& s, const gfx::Rect& region, const PixelTest& hit) {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool any = false;
    for (int y = region.y; y < region.bottom(); ++y) {
        for (int x = region.x; x < region.right(); ++x) {
            if (!hit(s.get_at(x, y))) continue;
            if (!any) {
                left = right = x;
                top = bottom = y;
                any = true;
            }
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < top) top = y;
            if (y > bottom) bottom = y;
        }
    }
    if (!any) return std::nullopt;
    return gfx::Rect{left, top, right - left + 1, bottom - top + 1};
}

// Pixels of region that differ from the plain colour underneath: the ink of text or shapes.
inline std::optional<gfx::Rect> ink_bounds(const gfx::Surface& s, const gfx::Rect& region, gfx::Color plain) {
    return bounds_of(s, region, [plain](gfx::Color c) { return !same_rgb(c, plain); });
}

// The runs of rows within region that hold a pixel passing the test, each as
// (first row, row after the last): the lines of text there, when blank rows
// part them.
struct RowSpan {
    int top;
    int bottom;
};
inline std::vector<RowSpan> ink_rows(const gfx::Surface& s, const gfx::Rect& region, const PixelTest& hit) {
    std::vector<RowSpan> spans;
    bool in_span = false;
    for (int y = region.y; y < region.bottom(); ++y) {
        bool inked = false;
        for (int x = region.x; x < region.right() && !inked; ++x) inked = hit(s.get_at(x, y));
        if (inked && !in_span) spans.push_back({y, y + 1});
        if (inked) spans.back().bottom = y + 1;
        in_span = inked;
    }
    return spans;
}

inline int count_matching(const gfx::Surface& s, const gfx::Rect& region, gfx::Color color) {
    int n = 0;
    for (int y = region.y; y < region.bottom(); ++y)
        for (int x = region.x; x < region.right(); ++x) n += same_rgb(s.get_at(x, y), color) ? 1 : 0;
    return n;
}

// First pixel whose test passes, walking from `from` by (dx, dy) for at most n steps.
inline std::optional<gfx::Point> first_hit(const gfx::Surface& s, gfx::Point from, int dx, int dy, int n,
                                           const PixelTest& hit) {
    for (int i = 0; i < n; ++i) {
        const gfx::Point p{from.x + dx * i, from.y + dy * i};
        if (hit(s.get_at(p.x, p.y))) return p;
    }
    return std::nullopt;
}

// Every pixel of two surfaces of one size agrees.
inline bool same_pixels(const gfx::Surface& a, const gfx::Surface& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!same_rgb(a.get_at(x, y), b.get_at(x, y))) return false;
    return true;
}

}  // namespace probe

namespace gfx {
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << "," << r.y << "," << r.width << "," << r.height << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}
}  // namespace gfx
