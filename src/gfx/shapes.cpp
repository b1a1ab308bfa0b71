#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

#include "gfx/pixel_fill.h"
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

// corner_inset for every row of one corner, worked out once per shape: the
// square root is the dearest part of a row.
class Insets {
public:
    explicit Insets(int radius) : radius_(std::max(radius, 0)) {
        if (radius_ > kLocal) heap_.resize(static_cast<std::size_t>(radius_));
        int* out = data();
        for (int i = 0; i < radius_; ++i) out[i] = corner_inset(radius_, i);
    }
    int operator[](int i) const { return data()[i]; }

private:
    static constexpr int kLocal = 64;
    int* data() { return radius_ > kLocal ? heap_.data() : local_; }
    const int* data() const { return radius_ > kLocal ? heap_.data() : local_; }
    int radius_;
    int local_[kLocal];
    std::vector<int> heap_;
};

struct Shape {
    Rect rect;
    int radius = 0;
};

Shape clamped(const Rect& rect, int radius) {
    const int half = std::min(rect.width, rect.height) / 2;
    return {rect, std::clamp(radius, 0, std::max(half, 0))};
}

// The filled shape's columns [left, right) on screen row `row`; false when the row misses it.
bool span(const Shape& s, const Insets& insets, int row, int& left, int& right) {
    const Rect& r = s.rect;
    if (r.empty() || row < r.y || row >= r.bottom()) return false;
    const int from_edge = std::min(row - r.y, r.bottom() - 1 - row);
    const int inset = from_edge < s.radius ? insets[from_edge] : 0;
    left = r.x + inset;
    right = r.right() - inset;
    return left < right;
}

// Merges runs of rows with the same columns into one rectangle each, so a
// tall straight side costs one fill.
class SpanFiller {
public:
    SpanFiller(SDL_Surface* target, Uint32 pixel) : target_(target), pixel_(pixel) {}
    ~SpanFiller() { flush(); }
    SpanFiller(const SpanFiller&) = delete;
    SpanFiller& operator=(const SpanFiller&) = delete;

    // `rows` rows from `row` down, all with the same columns.
    void add(int slot, int row, int rows, int left, int right) {
        Run& run = runs_[slot];
        if (run.height > 0 && run.left == left && run.right == right && run.top + run.height == row) {
            run.height += rows;
            return;
        }
        emit(run);
        run = {left, right, row, rows};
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
        detail::fill_rect(target_, &r, pixel_);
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

// Every byte, the top one too: white over alpha gives a + old*(1-a), the same formula.
inline std::uint32_t washed_pixel(std::uint32_t p, std::uint16_t keep, std::uint16_t base) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= std::uint32_t{washed(static_cast<std::uint8_t>(p >> shift), keep, base)} << shift;
    }
    return out;
}

#if defined(__SSE2__)
// washed() on eight 16-bit lanes; every step stays below 65536.
inline __m128i washed_wide(__m128i old, __m128i keep, __m128i base) {
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(old, keep), base);
    const __m128i t = _mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8));
    return _mm_srli_epi16(t, 8);
}
#endif

// Screens are mostly long runs of one colour: four pixels equal to the last
// ones washed take the same result without the arithmetic.
void wash_run(std::uint32_t* p, std::ptrdiff_t n, std::uint16_t keep, std::uint16_t base) {
    if (n <= 0) return;
    std::ptrdiff_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i base16 = _mm_set1_epi16(static_cast<short>(base));
    std::uint32_t seen = p[0];
    __m128i seen4 = _mm_set1_epi32(static_cast<int>(seen));
    __m128i done4 = _mm_set1_epi32(static_cast<int>(washed_pixel(seen, keep, base)));
    while (i + 4 <= n) {
        // Sixteen at a time while the colour holds.
        for (; i + 16 <= n; i += 16) {
            auto* at = reinterpret_cast<__m128i*>(p + i);
            const __m128i same =
                _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(at), seen4),
                                            _mm_cmpeq_epi32(_mm_loadu_si128(at + 1), seen4)),
                              _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(at + 2), seen4),
                                            _mm_cmpeq_epi32(_mm_loadu_si128(at + 3), seen4)));
            if (_mm_movemask_epi8(same) != 0xffff) break;
            _mm_storeu_si128(at, done4);
            _mm_storeu_si128(at + 1, done4);
            _mm_storeu_si128(at + 2, done4);
            _mm_storeu_si128(at + 3, done4);
        }
        if (i + 4 > n) break;
        auto* at = reinterpret_cast<__m128i*>(p + i);
        i += 4;
        const __m128i old = _mm_loadu_si128(at);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(old, seen4)) == 0xffff) {
            _mm_storeu_si128(at, done4);
            continue;
        }
        const __m128i lo = washed_wide(_mm_unpacklo_epi8(old, zero), keep16, base16);
        const __m128i hi = washed_wide(_mm_unpackhi_epi8(old, zero), keep16, base16);
        const __m128i out = _mm_packus_epi16(lo, hi);
        _mm_storeu_si128(at, out);
        seen4 = _mm_shuffle_epi32(old, 0xff);
        done4 = _mm_shuffle_epi32(out, 0xff);
    }
#endif
    for (; i < n; ++i) p[i] = washed_pixel(p[i], keep, base);
}

}  // namespace

void draw_rounded_rect(Surface& target, Color color, const Rect& units, int line_width, int radius) {
    SDL_Surface* s = target.sdl();
    if (s == nullptr || units.empty()) return;
    const Rect rect = to_pixels(units, target.scale());
    line_width = to_pixels(line_width, target.scale());
    radius = to_pixels(radius, target.scale());
    if (rect.empty()) return;
    const Shape outer = clamped(rect, radius);
    const Insets outer_insets(outer.radius);
    const Uint32 pixel = SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a);
    const int first = std::max(rect.y, 0);
    const int last = std::min(rect.bottom(), s->h);  // exclusive
    const int clip_left = 0;
    const int clip_right = s->w;

    // Between the corners every row has the same columns (the band's inner
    // edge too, once past its own corners): those rows go as one block.
    const std::int64_t straight_from = std::int64_t{rect.y} + std::max(outer.radius, std::max(line_width, 0));
    const std::int64_t straight_to = std::int64_t{rect.bottom()} - (straight_from - rect.y);
    const auto rows_alike = [&](int row) {
        return row >= straight_from && row < straight_to ? static_cast<int>(std::min<std::int64_t>(straight_to, last) - row)
                                                          : 1;
    };

    SpanFiller filler(s, pixel);
    const auto add = [&](int slot, int row, int rows, int l, int r) {
        l = std::max(l, clip_left);
        r = std::min(r, clip_right);
        if (l < r) {
            filler.add(slot, row, rows, l, r);
        } else {
            filler.skip(slot);
        }
    };

    if (line_width <= 0) {
        for (int row = first, rows = 1; row < last; row += rows) {
            rows = rows_alike(row);
            int l = 0, r = 0;
            if (span(outer, outer_insets, row, l, r)) {
                add(0, row, rows, l, r);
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
    const Insets inner_insets(inner.radius);
    for (int row = first, rows = 1; row < last; row += rows) {
        rows = rows_alike(row);
        int l = 0, r = 0;
        if (!span(outer, outer_insets, row, l, r)) {
            filler.skip(0);
            filler.skip(1);
            continue;
        }
        int il = 0, ir = 0;
        if (span(inner, inner_insets, row, il, ir)) {
            add(0, row, rows, l, il);
            add(1, row, rows, ir, r);
        } else {
            add(0, row, rows, l, r);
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
    // Rows that follow each other without padding are one long run.
    const bool packed = s->pitch == s->w * 4;
    const int rows = packed ? (s->h > 0 ? 1 : 0) : s->h;
    const std::ptrdiff_t run = packed ? static_cast<std::ptrdiff_t>(s->w) * s->h : s->w;
    for (int y = 0; y < rows; ++y) {
        auto* p = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * s->pitch);
        wash_run(p, run, keep, base);
    }
    if (locked) SDL_UnlockSurface(s);
}

}  // namespace gfx
