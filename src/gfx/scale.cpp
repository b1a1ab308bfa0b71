/*
 * Resizes a picture to any width and height, averaging areas when an axis shrinks and
 * interpolating when it grows. The two axes are independent: each gets its own table of source
 * pixels and weights, and may shrink while the other grows. Pixels are read into premultiplied
 * floats, scaled along rows into a buffer of the new width and old height, then scaled down the
 * columns. Only that last pass turns them back into straight-alpha bytes, so rounding happens
 * once.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gfx/surface.h"

namespace gfx {

namespace {

// For one axis: which source pixels feed each output pixel, and how much.
struct Taps {
    std::vector<int> first;     // per output pixel: index into weights/sources
    // Output pixel i owns entries first[i] up to first[i] + count[i] of the two lists below, which
    // run in parallel.
    std::vector<int> count;
    std::vector<int> source;
    std::vector<float> weight;
};

// Each output pixel's weights add up to 1, apart from rounding, so flat colours keep their value.
// Shrinking 3 pixels to 2 gives a scale of 1.5: output 0 covers 0 to 1.5 and takes source 0 at 2/3
// and source 1 at 1/3; output 1 takes source 1 at 1/3 and source 2 at 2/3. Both sizes must be
// above zero.
Taps make_taps(int src, int dst) {
    Taps t;
    t.first.resize(static_cast<std::size_t>(dst));
    t.count.resize(static_cast<std::size_t>(dst));
    const double scale = static_cast<double>(src) / dst;
    for (int i = 0; i < dst; ++i) {
        t.first[static_cast<std::size_t>(i)] = static_cast<int>(t.source.size());
        if (dst < src) {
            // Area average: each source pixel counts by how much of it the output pixel covers.
            const double lo = i * scale;
            const double hi = (i + 1) * scale;
            const int k0 = static_cast<int>(std::floor(lo));
            // Rounding in hi could carry the ceiling one past the last source pixel.
            const int k1 = std::min(static_cast<int>(std::ceil(hi)), src);
            for (int k = k0; k < k1; ++k) {
                const double w = std::min(hi, k + 1.0) - std::max(lo, static_cast<double>(k));
                // Drops slivers that exist only through floating-point error at a pixel boundary.
                if (w <= 1e-9) continue;
                t.source.push_back(k);
                t.weight.push_back(static_cast<float>(w / scale));
            }
        } else if (dst > src) {
            // Bilinear between the two nearest source centres, edges held.
            const double u = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(src - 1));
            const int k0 = static_cast<int>(std::floor(u));
            // Growing 2 pixels to 4, output 1 has u = 0.25 and mixes source 0 at 0.75 with source
            // 1 at 0.25. Output 3 is clamped to u = 1, where k1 equals k0 and one tap of full
            // weight is left.
            const int k1 = std::min(k0 + 1, src - 1);
            const double f = u - k0;
            t.source.push_back(k0);
            t.weight.push_back(static_cast<float>(1.0 - f));
            if (k1 != k0 && f > 0.0) {
                t.source.push_back(k1);
                t.weight.push_back(static_cast<float>(f));
            }
        } else {
            t.source.push_back(i);
            t.weight.push_back(1.0f);
        }
        t.count[static_cast<std::size_t>(i)] = static_cast<int>(t.source.size()) - t.first[static_cast<std::size_t>(i)];
    }
    return t;
}

// Channels run from 0 to 255, with colour already multiplied by alpha / 255.
struct Premul {
    float a, r, g, b;
};

}  // namespace

// An invalid source gives an invalid surface. Negative sizes count as zero, and an empty source or
// target gives the new surface back with its pixels still transparent.
Surface smooth_scale(const Surface& src, int width, int height) {
    if (!src.valid()) return Surface();
    width = std::max(width, 0);
    height = std::max(height, 0);
    Surface out = Surface::with_alpha(width, height);
    if (!out.valid() || width == 0 || height == 0 || src.width() == 0 || src.height() == 0) return out;

    // Read through an ARGB8888 copy unless the source already has a layout we can read directly.
    SDL_Surface* in = src.sdl();
    const Uint32 fmt = in->format->format;
    const bool opaque = fmt == SDL_PIXELFORMAT_RGB888;
    // Declared out here because it owns the pixels that `in` points to until they have been read.
    Surface converted;
    if (fmt != SDL_PIXELFORMAT_ARGB8888 && !opaque) {
        converted = Surface(SDL_ConvertSurfaceFormat(in, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted.valid()) return Surface();
        in = converted.sdl();
    }

    const int sw = in->w;
    const int sh = in->h;
    const Taps tx = make_taps(sw, width);
    const Taps ty = make_taps(sh, height);

    // Premultiplied, so a fully transparent pixel adds no colour to its neighbours.
    std::vector<Premul> pre(static_cast<std::size_t>(sw) * sh);
    const bool in_locked = SDL_MUSTLOCK(in) && SDL_LockSurface(in) == 0;
    for (int y = 0; y < sh; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(in->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * in->pitch);
        Premul* dst = &pre[static_cast<std::size_t>(y) * sw];
        for (int x = 0; x < sw; ++x) {
            const Uint32 p = row[x];
            // The top byte of an opaque layout holds no alpha, so it must not be read as one.
            const float a = opaque ? 255.0f : static_cast<float>(p >> 24);
            const float k = a / 255.0f;
            dst[x] = {a, static_cast<float>((p >> 16) & 0xff) * k, static_cast<float>((p >> 8) & 0xff) * k,
                      static_cast<float>(p & 0xff) * k};
        }
    }
    if (in_locked) SDL_UnlockSurface(in);

    // Rows first (to the new width), then columns.
    std::vector<Premul> mid(static_cast<std::size_t>(width) * sh);
    for (int y = 0; y < sh; ++y) {
        const Premul* srow = &pre[static_cast<std::size_t>(y) * sw];
        Premul* drow = &mid[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            Premul acc{0, 0, 0, 0};
            const int f = tx.first[static_cast<std::size_t>(x)];
            const int n = tx.count[static_cast<std::size_t>(x)];
            for (int k = f; k < f + n; ++k) {
                const Premul& p = srow[tx.source[static_cast<std::size_t>(k)]];
                const float w = tx.weight[static_cast<std::size_t>(k)];
                acc.a += p.a * w;
                acc.r += p.r * w;
                acc.g += p.g * w;
                acc.b += p.b * w;
            }
            drow[x] = acc;
        }
    }
    // The source-sized buffer is no longer needed; clear alone would keep its memory through the
    // column pass.
    pre.clear();
    pre.shrink_to_fit();

    SDL_Surface* o = out.sdl();
    // Dividing by alpha can land slightly above 255, which would spill into the next channel when
    // packed.
    const auto to_byte = [](float v) { return static_cast<Uint32>(std::clamp(std::lround(v), 0L, 255L)); };
    for (int y = 0; y < height; ++y) {
        auto* orow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(o->pixels) + static_cast<std::ptrdiff_t>(y) * o->pitch);
        const int f = ty.first[static_cast<std::size_t>(y)];
        const int n = ty.count[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            Premul acc{0, 0, 0, 0};
            for (int k = f; k < f + n; ++k) {
                // The column taps pick rows of mid, so neighbouring taps lie a whole output width
                // apart.
                const Premul& p = mid[static_cast<std::size_t>(ty.source[static_cast<std::size_t>(k)]) * width + x];
                const float w = ty.weight[static_cast<std::size_t>(k)];
                acc.a += p.a * w;
                acc.r += p.r * w;
                acc.g += p.g * w;
                acc.b += p.b * w;
            }
            const Uint32 a = to_byte(acc.a);
            Uint32 r = 0, g = 0, b = 0;
            // Undoes the premultiplying, with the unrounded alpha. Opaque red averaged equally
            // with a transparent pixel gives a = r = 127.5, so k = 2 and red returns to 255 at
            // alpha 128 instead of darkening. With zero alpha there is nothing to divide by, and
            // the colour stays 0.
            if (acc.a > 0.0f) {
                const float k = 255.0f / acc.a;
                r = to_byte(acc.r * k);
                g = to_byte(acc.g * k);
                b = to_byte(acc.b * k);
            }
            orow[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return out;
}

}  // namespace gfx
