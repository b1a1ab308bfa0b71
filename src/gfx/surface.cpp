#include "gfx/surface.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "gfx/pixel_fill.h"

namespace gfx {

namespace {

SDL_Surface* create(int width, int height, Uint32 format) {
    return SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 0), std::max(height, 0), 32, format);
}

// Blended with per-pixel alpha and nothing else: no colour or alpha
// modulation, no colour key, pixels in plain memory.
bool plain_blend(SDL_Surface* s) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint8 alpha = 0, r = 0, g = 0, b = 0;
    return SDL_GetSurfaceBlendMode(s, &mode) == 0 && mode == SDL_BLENDMODE_BLEND && SDL_GetSurfaceAlphaMod(s, &alpha) == 0 &&
           alpha == 255 && SDL_GetSurfaceColorMod(s, &r, &g, &b) == 0 && r == 255 && g == 255 && b == 255 &&
           SDL_HasColorKey(s) == SDL_FALSE && !SDL_MUSTLOCK(s);
}

// SDL's own ARGB -> XRGB blender on desktop x86 rounds each term down:
// channel = (src*a >> 8) + (old*(255-a) >> 8), the unused top byte =
// (255*a >> 8) + (old*(255-a) >> 8); a = 0 leaves the pixel alone and a = 255
// copies it whole. Reproduced bit for bit, so pictures are what SDL drew.
inline std::uint32_t blend_pixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const std::uint32_t keep = 255 - a;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xff;
        const std::uint32_t dc = (d >> shift) & 0xff;
        out |= (((sc * a) >> 8) + ((dc * keep) >> 8)) << shift;
    }
    return out | ((((255 * a) >> 8) + (((d >> 24) * keep) >> 8)) << 24);
}

#if defined(__SSE2__)
// Two pixels widened to 16-bit lanes, blended as blend_pixel does.
inline __m128i blend_wide(__m128i s16, __m128i d16) {
    const __m128i ff = _mm_set1_epi16(0xff);
    const __m128i top_lanes = _mm_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0);
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
    const __m128i src_weight = _mm_or_si128(a, top_lanes);  // the top byte takes 255*a
    const __m128i keep = _mm_xor_si128(a, ff);              // 255 - a
    const __m128i s = _mm_srli_epi16(_mm_mullo_epi16(s16, src_weight), 8);
    const __m128i d = _mm_srli_epi16(_mm_mullo_epi16(d16, keep), 8);
    return _mm_add_epi16(s, d);
}
#endif

#if defined(__SSE2__)
// Four pixels: a block with no ink is left alone and a solid one copied.
inline void blend_block(const std::uint32_t* src, std::uint32_t* dst) {
    const __m128i alpha_mask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i alpha = _mm_and_si128(s, alpha_mask);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    if (_mm_movemask_epi8(clear) == 0xffff) return;
    const __m128i solid = _mm_cmpeq_epi32(alpha, alpha_mask);
    auto* out = reinterpret_cast<__m128i*>(dst);
    if (_mm_movemask_epi8(solid) == 0xffff) {
        _mm_storeu_si128(out, s);
        return;
    }
    const __m128i d = _mm_loadu_si128(out);
    const __m128i lo = blend_wide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = blend_wide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    __m128i mixed = _mm_packus_epi16(lo, hi);
    mixed = _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, mixed));
    mixed = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
    _mm_storeu_si128(out, mixed);
}
#endif

// Text is mostly empty space between strokes: sixteen pixels with no ink
// are passed over with one test, and the screen beneath is not even read.
void blend_row_sse2(const std::uint32_t* src, std::uint32_t* dst, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i alpha_mask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i zero = _mm_setzero_si128();
    const auto* s = reinterpret_cast<const __m128i*>(src);
    for (; i + 16 <= n; i += 16, s += 4) {
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(s), _mm_loadu_si128(s + 1)),
                                         _mm_or_si128(_mm_loadu_si128(s + 2), _mm_loadu_si128(s + 3)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, alpha_mask), zero)) == 0xffff) continue;
        for (int k = 0; k < 16; k += 4) blend_block(src + i + k, dst + i + k);
    }
    for (; i + 4 <= n; i += 4) blend_block(src + i, dst + i);
#endif
    for (; i < n; ++i) dst[i] = blend_pixel(src[i], dst[i]);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define ONDARI_BLEND_AVX2 1

// The same blend eight pixels at a time. The 128-bit halves of each register
// work as two SSE2 registers, so unpack, shuffle and pack line up as above.
#define ONDARI_AVX2 __attribute__((target("avx2"), always_inline)) inline

ONDARI_AVX2 __m256i blend_wide_avx2(__m256i s16, __m256i d16) {
    const __m256i ff = _mm256_set1_epi16(0xff);
    const __m256i top_lanes = _mm256_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0);
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
    const __m256i s = _mm256_srli_epi16(_mm256_mullo_epi16(s16, _mm256_or_si256(a, top_lanes)), 8);
    const __m256i d = _mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_xor_si256(a, ff)), 8);
    return _mm256_add_epi16(s, d);
}

ONDARI_AVX2 void blend_block_avx2(const std::uint32_t* src, std::uint32_t* dst) {
    const __m256i alpha_mask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    const __m256i alpha = _mm256_and_si256(s, alpha_mask);
    const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
    if (_mm256_movemask_epi8(clear) == -1) return;
    const __m256i solid = _mm256_cmpeq_epi32(alpha, alpha_mask);
    auto* out = reinterpret_cast<__m256i*>(dst);
    if (_mm256_movemask_epi8(solid) == -1) {
        _mm256_storeu_si256(out, s);
        return;
    }
    const __m256i d = _mm256_loadu_si256(out);
    const __m256i lo = blend_wide_avx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    const __m256i hi = blend_wide_avx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    __m256i mixed = _mm256_packus_epi16(lo, hi);
    mixed = _mm256_blendv_epi8(mixed, s, solid);
    mixed = _mm256_blendv_epi8(mixed, d, clear);
    _mm256_storeu_si256(out, mixed);
}

__attribute__((target("avx2"))) void blend_row_avx2(const std::uint32_t* src, std::uint32_t* dst, int n) {
    const __m256i alpha_mask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        const auto* s = reinterpret_cast<const __m256i*>(src + i);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(s), _mm256_loadu_si256(s + 1)),
                                            _mm256_or_si256(_mm256_loadu_si256(s + 2), _mm256_loadu_si256(s + 3)));
        if (_mm256_testz_si256(any, alpha_mask) != 0) continue;
        for (int k = 0; k < 32; k += 8) blend_block_avx2(src + i + k, dst + i + k);
    }
    for (; i + 8 <= n; i += 8) blend_block_avx2(src + i, dst + i);
    blend_row_sse2(src + i, dst + i, n - i);
}
#undef ONDARI_AVX2

// ONDARI_GFX_NO_AVX2 set turns the wider path off, so tests can check the other one too.
bool has_avx2() {
    static const bool yes = __builtin_cpu_supports("avx2") != 0 && std::getenv("ONDARI_GFX_NO_AVX2") == nullptr;
    return yes;
}
#endif

// Unused in the browser build, which blends with SDL.
[[maybe_unused]] void blend_row(const std::uint32_t* src, std::uint32_t* dst, int n) {
#if defined(ONDARI_BLEND_AVX2)
    if (has_avx2()) {
        blend_row_avx2(src, dst, n);
        return;
    }
#endif
    blend_row_sse2(src, dst, n);
}

// The blend above for the one case the game draws: ARGB pictures and text
// onto the XRGB screen. False when SDL must do it. The browser build keeps
// SDL's portable blender, which rounds differently.
bool blend_fast(SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y) {
#if defined(__EMSCRIPTEN__)
    (void)src, (void)from, (void)dst, (void)x, (void)y;
    return false;
#else
    if (src->format->format != SDL_PIXELFORMAT_ARGB8888 || dst->format->format != SDL_PIXELFORMAT_RGB888 ||
        SDL_MUSTLOCK(dst) || src == dst) {
        return false;
    }
    // The destination's clip rectangle, as SDL's blit honours it.
    const SDL_Rect& clip = dst->clip_rect;
    const int left = std::max(x, clip.x);
    const int top = std::max(y, clip.y);
    const int right = std::min(x + from.w, clip.x + clip.w);
    const int bottom = std::min(y + from.h, clip.y + clip.h);
    for (int row = top; row < bottom; ++row) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(src->pixels) +
                                                               static_cast<std::ptrdiff_t>(from.y + row - y) * src->pitch) +
                        (from.x + left - x);
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(dst->pixels) +
                                                   static_cast<std::ptrdiff_t>(row) * dst->pitch) +
                  left;
        blend_row(s, d, right - left);
    }
    return true;
#endif
}

}  // namespace

void Surface::Free::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

Surface::Surface(SDL_Surface* owned) : surface_(owned) {}

Surface Surface::with_alpha(int width, int height) {
    SDL_Surface* s = create(width, height, SDL_PIXELFORMAT_ARGB8888);
    if (s != nullptr) {
        // Fresh pixels are zeroed already, i.e. fully transparent.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    }
    return Surface(s);
}

Surface Surface::opaque(int width, int height) {
    SDL_Surface* s = create(width, height, SDL_PIXELFORMAT_RGB888);
    if (s != nullptr) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    }
    return Surface(s);
}

namespace {

int rounded(double v) {
    constexpr double LIMIT = 2147483647.0;
    return static_cast<int>(std::clamp(std::round(v), -LIMIT - 1.0, LIMIT));
}

}  // namespace

int to_units(int pixels, double scale) { return scale == 1.0 ? pixels : rounded(pixels / scale); }

double checked_scale(double scale) { return std::isfinite(scale) && scale >= 0.125 ? scale : 1.0; }

Rect to_pixels(const Rect& rect, double scale) {
    if (scale == 1.0) return rect;
    const int left = rounded(rect.x * scale);
    const int top = rounded(rect.y * scale);
    const int right = rounded((static_cast<double>(rect.x) + rect.width) * scale);
    const int bottom = rounded((static_cast<double>(rect.y) + rect.height) * scale);
    return {left, top, static_cast<int>(std::min<std::int64_t>(std::int64_t{right} - left, INT32_MAX)),
            static_cast<int>(std::min<std::int64_t>(std::int64_t{bottom} - top, INT32_MAX))};
}

int to_pixels(int length, double scale) {
    if (scale == 1.0 || length <= 0) return length;
    return std::max(1, rounded(length * scale));
}

int Surface::width() const { return surface_ ? to_units(surface_->w, scale_) : 0; }
int Surface::height() const { return surface_ ? to_units(surface_->h, scale_) : 0; }

std::pair<int, int> Surface::pixel_size() const {
    return surface_ ? std::pair{surface_->w, surface_->h} : std::pair{0, 0};
}

void Surface::set_scale(double scale) { scale_ = checked_scale(scale); }

bool Surface::has_alpha() const { return surface_ && SDL_ISPIXELFORMAT_ALPHA(surface_->format->format); }

void Surface::fill(Color color) {
    if (!surface_) return;
    detail::fill_rect(surface_.get(), nullptr, SDL_MapRGBA(surface_->format, color.r, color.g, color.b, color.a));
}

void Surface::fill_rect(const Rect& rect, Color color) {
    if (!surface_) return;
    const Rect r = to_pixels(rect, scale_).intersect(Rect{0, 0, surface_->w, surface_->h});
    if (r.empty()) return;
    SDL_Rect sr{r.x, r.y, r.width, r.height};
    detail::fill_rect(surface_.get(), &sr, SDL_MapRGBA(surface_->format, color.r, color.g, color.b, color.a));
}

void Surface::blit(const Surface& src, Point dst) {
    if (!surface_ || !src.surface_ || src.surface_->w <= 0 || src.surface_->h <= 0) return;
    if (src.scale_ != scale_) {
        const double k = scale_ / src.scale_;
        Surface matched = smooth_scale(src, std::max(1, rounded(src.surface_->w * k)),
                                       std::max(1, rounded(src.surface_->h * k)));
        if (!matched.valid()) return;
        matched.set_scale(scale_);
        blit(matched, dst);
        return;
    }
    if (scale_ != 1.0) dst = {rounded(dst.x * scale_), rounded(dst.y * scale_)};
    SDL_Surface* s = src.surface_.get();
    SDL_Rect from{0, 0, s->w, s->h};
    const bool blend = plain_blend(s);
    // A text image's clip rectangle is its inked part (see font.cpp): outside
    // it every pixel is fully transparent, so a blend leaves those alone.
    if (blend) from = s->clip_rect;
    if (from.w <= 0 || from.h <= 0) return;
    // 64 bits: a position near the ends of int must not wrap round on screen.
    const std::int64_t x = std::int64_t{dst.x} + from.x;
    const std::int64_t y = std::int64_t{dst.y} + from.y;
    SDL_Surface* d = surface_.get();
    if (x >= d->w || y >= d->h || x + from.w <= 0 || y + from.h <= 0) return;
    if (blend && blend_fast(s, from, d, static_cast<int>(x), static_cast<int>(y))) return;
    // SDL clips against the destination and rewrites the rect; it is a scratch copy.
    SDL_Rect where{static_cast<int>(x), static_cast<int>(y), 0, 0};
    SDL_BlitSurface(s, &from, d, &where);
}

Color Surface::get_at(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color{0, 0, 0, 0};
    SDL_Surface* s = surface_.get();
    const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    const int bpp = s->format->BytesPerPixel;
    Uint32 pixel = 0;
    switch (bpp) {
        case 1: pixel = row[x]; break;
        case 2: {
            Uint16 v;
            std::memcpy(&v, row + x * 2, 2);
            pixel = v;
            break;
        }
        case 3: {
            const Uint8* p = row + x * 3;
            pixel = SDL_BYTEORDER == SDL_BIG_ENDIAN ? (Uint32{p[0]} << 16 | Uint32{p[1]} << 8 | p[2])
                                                    : (Uint32{p[2]} << 16 | Uint32{p[1]} << 8 | p[0]);
            break;
        }
        default: std::memcpy(&pixel, row + x * 4, 4); break;
    }
    if (locked) SDL_UnlockSurface(s);
    Color c;
    SDL_GetRGBA(pixel, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

}  // namespace gfx
