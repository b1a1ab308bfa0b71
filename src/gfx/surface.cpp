#include "gfx/surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace gfx {

namespace {

SDL_Surface* create(int width, int height, Uint32 format) {
    return SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 0), std::max(height, 0), 32, format);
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

int Surface::width() const { return surface_ ? surface_->w : 0; }
int Surface::height() const { return surface_ ? surface_->h : 0; }

bool Surface::has_alpha() const { return surface_ && SDL_ISPIXELFORMAT_ALPHA(surface_->format->format); }

void Surface::fill(Color color) {
    if (!surface_) return;
    SDL_FillRect(surface_.get(), nullptr, SDL_MapRGBA(surface_->format, color.r, color.g, color.b, color.a));
}

void Surface::fill_rect(const Rect& rect, Color color) {
    if (!surface_) return;
    const Rect r = rect.intersect(Rect{0, 0, surface_->w, surface_->h});
    if (r.empty()) return;
    SDL_Rect sr{r.x, r.y, r.width, r.height};
    SDL_FillRect(surface_.get(), &sr, SDL_MapRGBA(surface_->format, color.r, color.g, color.b, color.a));
}

void Surface::blit(const Surface& src, Point dst) {
    if (!surface_ || !src.surface_ || src.width() <= 0 || src.height() <= 0) return;
    // SDL clips against the destination and rewrites the rect; it is a scratch copy.
    SDL_Rect where{dst.x, dst.y, 0, 0};
    SDL_BlitSurface(src.surface_.get(), nullptr, surface_.get(), &where);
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
