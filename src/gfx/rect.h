#pragma once

namespace gfx {

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// Where a picture's rectangle is pinned when it is placed by a point.
enum class Anchor { Center, MidTop, TopRight, TopLeft };

// Integer rectangle in screen pixels, y downwards. Halves round down.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return x + width; }
    constexpr int bottom() const { return y + height; }
    constexpr int centerx() const { return x + floor_half(width); }
    constexpr int centery() const { return y + floor_half(height); }
    constexpr Point center() const { return {centerx(), centery()}; }
    constexpr bool empty() const { return width <= 0 || height <= 0; }

    // Grows (or with negative amounts shrinks) about the centre.
    constexpr Rect inflate(int dx, int dy) const {
        return {x - floor_half(dx), y - floor_half(dy), width + dx, height + dy};
    }
    constexpr bool contains(Point p) const {
        return x <= p.x && p.x < x + width && y <= p.y && p.y < y + height;
    }
    constexpr Rect intersect(const Rect& o) const {
        const int l = x > o.x ? x : o.x;
        const int t = y > o.y ? y : o.y;
        const int r = right() < o.right() ? right() : o.right();
        const int b = bottom() < o.bottom() ? bottom() : o.bottom();
        return (r <= l || b <= t) ? Rect{l, t, 0, 0} : Rect{l, t, r - l, b - t};
    }

    // A w x h rectangle placed so that its anchor lands on p.
    static constexpr Rect anchored(Anchor anchor, Point p, int w, int h) {
        switch (anchor) {
            case Anchor::Center: return {p.x - floor_half(w), p.y - floor_half(h), w, h};
            case Anchor::MidTop: return {p.x - floor_half(w), p.y, w, h};
            case Anchor::TopRight: return {p.x - w, p.y, w, h};
            case Anchor::TopLeft: break;
        }
        return {p.x, p.y, w, h};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    // Division by two rounded toward negative infinity, for negative sizes too.
    static constexpr int floor_half(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
};

}  // namespace gfx
