#pragma once

// Private to gfx: the solid fill behind Surface::fill, fill_rect and the
// rounded rectangles.

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace gfx::detail {

// Sets n 32-bit pixels. SDL_FillRect streams past the cache, so every pixel
// drawn over a fresh fill (text, pictures, the wash) was read back from main
// memory; ordinary stores leave the screen in cache for them. x86's string
// store writes whole lines without reading them first.
inline void set_pixels(std::uint32_t* p, std::size_t n, std::uint32_t pixel) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (n % 2 != 0) *p++ = pixel;
    std::size_t pairs = n / 2;
    const std::uint64_t two = std::uint64_t{pixel} << 32 | pixel;
    asm volatile("rep stosq" : "+D"(p), "+c"(pairs) : "a"(two) : "memory");
#else
    std::fill_n(p, n, pixel);
#endif
}

// SDL_FillRect's result (rect clipped to the surface's clip rectangle, the
// whole clip rectangle when rect is null) for 32-bit surfaces in plain
// memory; anything else goes to SDL.
inline void fill_rect(SDL_Surface* s, const SDL_Rect* rect, std::uint32_t pixel) {
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) {
        SDL_FillRect(s, rect, pixel);
        return;
    }
    SDL_Rect r = s->clip_rect;
    if (rect != nullptr && SDL_IntersectRect(rect, &s->clip_rect, &r) == SDL_FALSE) return;
    if (r.w <= 0 || r.h <= 0) return;
    auto* first = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                   static_cast<std::ptrdiff_t>(r.y) * s->pitch) +
                  r.x;
    // Whole rows with no padding between them are one run.
    if (r.w == s->w && s->pitch == s->w * 4) {
        set_pixels(first, static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h), pixel);
        return;
    }
    for (int y = 0; y < r.h; ++y) {
        set_pixels(reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(first) +
                                                    static_cast<std::ptrdiff_t>(y) * s->pitch),
                   static_cast<std::size_t>(r.w), pixel);
    }
}

}  // namespace gfx::detail
