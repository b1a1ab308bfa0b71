#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gfx/surface.h"

namespace gfx {

namespace {

// Pixels cut from each end of row `i` (counted from the outer edge, 0..r-1)
// of a corner with radius r: a pixel stays when its centre lies within the
// quarter circle centred r pixels in from both edges. Doubled coordinates
// keep the half-pixel centres in integers.
int corner_inset(int r, int i) {
    const std::int64_t dy = 2 * static_cast<std::int64_t>(r) - 2 * i - 1;
    const std::int64_t room = 4 * static_cast<std::int64_t>(r) * r - dy * dy;
    if (room < 0) return r;
    auto m = static_cast<std::int64_t>(std::sqrt(static_cast<double>(room)));
    while (m * m > room) --m;
    while ((m + 1) * (m + 1) <= room) ++m;
    const std::int64_t v = 2 * static_cast<std::int64_t>(r) - 1 - m;  // first kept pixel j has 2r-2j-1 <= m
    return v <= 0 ? 0 : static_cast<int>((v + 1) / 2);
}

struct Shape {
    Rect rect;
    int radius = 0;
};

Shape clamped(const Rect& rect, int radius) {
    const int half = std::min(rect.width, rect.height) / 2;
    return {rect, std::clamp(radius, 0, std::max(half, 0))};
}

// The filled shape's columns [left, right) on screen row `row`; false when the row misses it.
bool span(const Shape& s, int row, int& left, int& right) {
    const Rect& r = s.rect;
    if (r.empty() || row < r.y || row >= r.bottom()) return false;
    const int from_edge = std::min(row - r.y, r.bottom() - 1 - row);
    const int inset = from_edge < s.radius ? corner_inset(s.radius, from_edge) : 0;
    left = r.x + inset;
    right = r.right() - inset;
    return left < right;
}

// Merges runs of rows with the same columns into one rectangle each, so a
// tall straight side costs one SDL_FillRect.
class SpanFiller {
public:
    SpanFiller(SDL_Surface* target, Uint32 pixel) : target_(target), pixel_(pixel) {}
    ~SpanFiller() { flush(); }
    SpanFiller(const SpanFiller&) = delete;
    SpanFiller& operator=(const SpanFiller&) = delete;

    void add(int slot, int row, int left, int right) {
        Run& run = runs_[slot];
        if (run.height > 0 && run.left == left && run.right == right && run.top + run.height == row) {
            ++run.height;
            return;
        }
        emit(run);
        run = {left, right, row, 1};
    }
    void skip(int slot) {
        emit(runs_[slot]);
        runs_[slot].height = 0;
    }
    void flush() {
        for (Run& run : runs_) {
            emit(run);
            run.height = 0;
        }
    }

private:
    struct Run {
        int left = 0;
        int right = 0;
        int top = 0;
        int height = 0;
    };
    void emit(const Run& run) {
        if (run.height <= 0 || run.right <= run.left) return;
        SDL_Rect r{run.left, run.top, run.right - run.left, run.height};
        SDL_FillRect(target_, &r, pixel_);
    }
    SDL_Surface* target_;
    Uint32 pixel_;
    Run runs_[2];
};

inline std::uint8_t washed(std::uint8_t old, std::uint16_t keep, std::uint16_t base) {
    const auto v = static_cast<std::uint16_t>(old * keep + base);
    // v / 255 for v < 65535, without a division.
    return static_cast<std::uint8_t>((v + 1 + (v >> 8)) >> 8);
}

}  // namespace

void draw_rounded_rect(Surface& target, Color color, const Rect& rect, int line_width, int radius) {
    SDL_Surface* s = target.sdl();
    if (s == nullptr || rect.empty()) return;
    const Shape outer = clamped(rect, radius);
    const Uint32 pixel = SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a);
    const int first = std::max(rect.y, 0);
    const int last = std::min(rect.bottom(), s->h);  // exclusive
    const int clip_left = 0;
    const int clip_right = s->w;

    SpanFiller filler(s, pixel);
    const auto add = [&](int slot, int row, int l, int r) {
        l = std::max(l, clip_left);
        r = std::min(r, clip_right);
        if (l < r) {
            filler.add(slot, row, l, r);
        } else {
            filler.skip(slot);
        }
    };

    if (line_width <= 0) {
        for (int row = first; row < last; ++row) {
            int l = 0, r = 0;
            if (span(outer, row, l, r)) {
                add(0, row, l, r);
            } else {
                filler.skip(0);
            }
        }
        return;
    }

    // The band is the filled shape minus a smaller one with the same corner
    // centres, so its outer edge matches a fill of the same rect exactly.
    const Shape inner{Rect{rect.x + line_width, rect.y + line_width, rect.width - 2 * line_width,
                           rect.height - 2 * line_width},
                      std::max(outer.radius - line_width, 0)};
    for (int row = first; row < last; ++row) {
        int l = 0, r = 0;
        if (!span(outer, row, l, r)) {
            filler.skip(0);
            filler.skip(1);
            continue;
        }
        int il = 0, ir = 0;
        if (span(inner, row, il, ir)) {
            add(0, row, l, il);
            add(1, row, ir, r);
        } else {
            add(0, row, l, r);
            filler.skip(1);
        }
    }
}

void draw_wash(Surface& target, int alpha) {
    SDL_Surface* s = target.sdl();
    if (s == nullptr || alpha <= 0 || s->format->BytesPerPixel != 4) return;
    const auto a = static_cast<std::uint16_t>(std::min(alpha, 255));
    const auto keep = static_cast<std::uint16_t>(255 - a);
    const auto base = static_cast<std::uint16_t>(255 * a + 127);  // +127 rounds to nearest
    const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    const int bytes = s->w * 4;
    for (int y = 0; y < s->h; ++y) {
        // Every byte, the alpha byte too: white over alpha gives a + old*(1-a), the same formula.
        std::uint8_t* p = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        int i = 0;
        // Fixed-size blocks: at -O2 the compiler only vectorises loops that need no remainder.
        for (; i + 32 <= bytes; i += 32) {
            std::uint8_t* b = p + i;
            for (int k = 0; k < 32; ++k) b[k] = washed(b[k], keep, base);
        }
        for (; i < bytes; ++i) p[i] = washed(p[i], keep, base);
    }
    if (locked) SDL_UnlockSurface(s);
}

}  // namespace gfx
