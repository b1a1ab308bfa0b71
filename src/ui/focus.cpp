#include "ui/focus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>

#include "gfx/keys.h"

namespace ui {

namespace {

using i64 = std::int64_t;

// Halves and centres in 64 bits: Rect's own overflow for sizes near the ends of int.
i64 floor_half(i64 v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
i64 center_x(const gfx::Rect& r) { return r.x + floor_half(r.width); }
i64 center_y(const gfx::Rect& r) { return r.y + floor_half(r.height); }

i64 abs64(i64 v) { return v < 0 ? -v : v; }

// When nothing lies that way, go to the far edge of the layout on the
// current row or column, so the keys never feel dead.
int fallback_index(const std::vector<gfx::Rect>& rects, i64 cx, i64 cy, int key) {
    const bool horizontal = key == gfx::keys::LEFT || key == gfx::keys::RIGHT;
    const auto edge_of = [&](const gfx::Rect& r) { return horizontal ? center_x(r) : center_y(r); };
    const bool want_smallest = key == gfx::keys::LEFT || key == gfx::keys::UP;

    i64 edge = edge_of(rects.front());
    for (const gfx::Rect& r : rects) {
        const i64 v = edge_of(r);
        edge = want_smallest ? std::min(edge, v) : std::max(edge, v);
    }

    int best = -1;
    i64 best_off = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (edge_of(rects[i]) != edge) continue;
        const i64 off = horizontal ? abs64(center_y(rects[i]) - cy) : abs64(center_x(rects[i]) - cx);
        if (best < 0 || off < best_off) {
            best = static_cast<int>(i);
            best_off = off;
        }
    }
    return best;
}

}  // namespace

int move_rect_focus(const std::vector<gfx::Rect>& rects, std::optional<int> current_index, int key) {
    if (rects.empty()) return 0;
    int current = current_index.value_or(0);
    if (current < 0 || static_cast<std::size_t>(current) >= rects.size()) current = 0;

    const i64 cx = center_x(rects[static_cast<std::size_t>(current)]);
    const i64 cy = center_y(rects[static_cast<std::size_t>(current)]);

    using Score = std::tuple<i64, i64, double, int>;
    std::optional<Score> best;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const int index = static_cast<int>(i);
        if (index == current) continue;
        const i64 dx = center_x(rects[i]) - cx;
        const i64 dy = center_y(rects[i]) - cy;
        i64 primary = 0;
        i64 secondary = 0;
        if (key == gfx::keys::LEFT && dx < 0) {
            primary = -dx;
            secondary = abs64(dy);
        } else if (key == gfx::keys::RIGHT && dx > 0) {
            primary = dx;
            secondary = abs64(dy);
        } else if (key == gfx::keys::UP && dy < 0) {
            primary = -dy;
            secondary = abs64(dx);
        } else if (key == gfx::keys::DOWN && dy > 0) {
            primary = dy;
            secondary = abs64(dx);
        } else {
            continue;
        }
        // In doubles: the squares of 33-bit differences do not fit in 64 bits.
        const double fx = static_cast<double>(dx);
        const double fy = static_cast<double>(dy);
        const Score score{primary, secondary, std::sqrt(fx * fx + fy * fy), index};
        if (!best || score < *best) best = score;
    }
    if (best) return std::get<3>(*best);
    return fallback_index(rects, cx, cy, key);
}

void draw_rect_focus(gfx::Surface& screen, const gfx::Rect& rect, gfx::Color color, int padding, int width,
                     int radius) {
    // Grown in 64 bits, its edges then held within 2^29 of the origin: far
    // past any screen, and near enough that the drawing's own sums (right
    // edge, row offsets) cannot overflow for a huge rect or padding.
    constexpr i64 FAR = i64{1} << 29;
    const i64 pad = padding;
    const i64 left = std::clamp<i64>(i64{rect.x} - pad, -FAR, FAR);
    const i64 top = std::clamp<i64>(i64{rect.y} - pad, -FAR, FAR);
    const i64 right = std::clamp<i64>(i64{rect.x} + rect.width + pad, -FAR, FAR);
    const i64 bottom = std::clamp<i64>(i64{rect.y} + rect.height + pad, -FAR, FAR);
    const gfx::Rect ring{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                         static_cast<int>(bottom - top)};
    const i64 safe_radius = std::max<i64>(8, std::min({i64{radius}, floor_half(ring.width), floor_half(ring.height)}));
    const i64 line = std::clamp<i64>(width, -FAR, FAR);
    gfx::draw_rounded_rect(screen, color, ring, static_cast<int>(line), static_cast<int>(safe_radius));
}

}  // namespace ui
