/*
 * Copies the finished picture into the window's own surface and then has SDL show it. Equal sizes
 * go across pixel for pixel, as plain row copies when the formats match too; other sizes are
 * stretched into a letterboxed rectangle over black.
 */
#include <SDL.h>

#include <cstddef>
#include <cstring>

#include "gfx/present.h"
#include "gfx/video.h"

namespace gfx {

void present_screen(SDL_Window* window, const Surface& screen) {
    // Re-fetched every frame: a resize frees the old one.
    SDL_Surface* out = SDL_GetWindowSurface(window);
    SDL_Surface* in = screen.sdl();
    if (out == nullptr || in == nullptr) return;
    const bool same_format = out->format->format == in->format->format;
    if (out->w == in->w && out->h == in->h) {
        if (same_format && !SDL_MUSTLOCK(out)) {
            const auto row_bytes = static_cast<std::size_t>(in->w) * 4;
            // Row by row, since the two surfaces may differ in pitch.
            for (int y = 0; y < in->h; ++y) {
                std::memcpy(static_cast<Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch,
                            static_cast<const Uint8*>(in->pixels) + static_cast<std::ptrdiff_t>(y) * in->pitch,
                            row_bytes);
            }
        } else {
            // A picture left in blend mode would mix with the window's old pixels instead of
            // replacing them.
            SDL_SetSurfaceBlendMode(in, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(in, nullptr, out, nullptr);
        }
    } else {
        // The stretch writes only inside the letterbox, so the bars need clearing here.
        SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
        const Rect lb = letterbox({out->w, out->h}, {in->w, in->h});
        if (!lb.empty()) {
            SDL_Rect where{lb.x, lb.y, lb.width, lb.height};
            if (same_format && out->format->BytesPerPixel == 4) {
                SDL_SoftStretchLinear(in, nullptr, out, &where);
            } else {
                SDL_SetSurfaceBlendMode(in, SDL_BLENDMODE_NONE);
                SDL_BlitScaled(in, nullptr, out, &where);
            }
        }
    }
    SDL_UpdateWindowSurface(window);
}

}  // namespace gfx
