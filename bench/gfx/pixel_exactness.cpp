// The game blends text and pictures and washes the screen with its own
// vector loops. This checks the blends against SDL's blitter, which drew
// every picture before, for every source value, old value and alpha and at
// clipped positions, and the wash against plain rounded arithmetic. Run by ctest.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "gfx/font.h"
#include "gfx/surface.h"
#include "gfx/video.h"

namespace {

int failures = 0;

void fail(const std::string& what) {
    if (++failures <= 20) std::printf("FAIL %s\n", what.c_str());
}

std::uint32_t& at(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch)[x];
}

// Compares whole 32-bit pixels, the unused top byte of the screen too.
void expect_same(const gfx::Surface& ours, const gfx::Surface& sdl, const std::string& what) {
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const std::uint32_t a = at(ours.sdl(), x, y);
            const std::uint32_t b = at(sdl.sdl(), x, y);
            if (a != b) {
                char text[96];
                std::snprintf(text, sizeof text, " at %d,%d: %08x, SDL %08x", x, y, a, b);
                fail(what + text);
                return;
            }
        }
    }
}

// Every (source, old) byte pair in the red and green channels for each alpha;
// blue and the top byte get mixed values.
void every_value() {
    gfx::Surface src = gfx::Surface::with_alpha(256, 256);
    gfx::Surface ours = gfx::Surface::opaque(256, 256);
    gfx::Surface sdl = gfx::Surface::opaque(256, 256);
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                at(src.sdl(), x, y) = std::uint32_t(alpha) << 24 | std::uint32_t(x) << 16 | std::uint32_t(y) << 8 |
                                      std::uint32_t((x * 7 + y) & 255);
                const std::uint32_t old = std::uint32_t((x + 3 * y) & 255) << 24 | std::uint32_t(y) << 16 |
                                          std::uint32_t(x) << 8 | std::uint32_t((x ^ y) & 255);
                at(ours.sdl(), x, y) = old;
                at(sdl.sdl(), x, y) = old;
            }
        }
        ours.blit(src, gfx::Point{0, 0});
        SDL_Rect where{0, 0, 0, 0};
        SDL_BlitSurface(src.sdl(), nullptr, sdl.sdl(), &where);
        expect_same(ours, sdl, "alpha " + std::to_string(alpha));
    }
}

// Mixed alpha runs (clear, solid, partial, odd lengths) at positions that cut
// the image on every side, so the vector loop's blocks and tails both show.
void clipped_positions() {
    gfx::Surface src = gfx::Surface::with_alpha(37, 23);
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            const int band = (x / 3 + y) % 5;
            const std::uint32_t alpha = band == 0 ? 0 : band == 1 ? 255 : std::uint32_t((x * 41 + y * 13) & 255);
            at(src.sdl(), x, y) = alpha << 24 | std::uint32_t(x * 6) << 16 | std::uint32_t(y * 11) << 8 | 0x5a;
        }
    }
    for (const int x : {-40, -36, -5, 0, 3, 30, 60, 63}) {
        for (const int y : {-30, -22, -4, 0, 9, 40, 47}) {
            gfx::Surface ours = gfx::Surface::opaque(64, 48);
            gfx::Surface sdl = gfx::Surface::opaque(64, 48);
            ours.fill(gfx::Color{30, 60, 90, 255});
            sdl.fill(gfx::Color{30, 60, 90, 255});
            ours.blit(src, gfx::Point{x, y});
            SDL_Rect where{x, y, 0, 0};
            SDL_BlitSurface(src.sdl(), nullptr, sdl.sdl(), &where);
            expect_same(ours, sdl, "at " + std::to_string(x) + "," + std::to_string(y));
        }
    }
}

// A text image is blitted by its inked box only; the whole image through
// SDL must give the same screen, clipped at the edges too.
void text_images() {
    const gfx::Font font = gfx::Font::open_default(40);
    for (const char* text : {"Wj, gy|", "가나다 라", " ", "."}) {
        const gfx::Surface image = font.render(text, gfx::Color{20, 30, 200, 255});
        for (const int x : {-30, 0, 7, 150}) {
            gfx::Surface ours = gfx::Surface::opaque(200, 60);
            gfx::Surface sdl = gfx::Surface::opaque(200, 60);
            ours.fill(gfx::Color{250, 240, 230, 255});
            sdl.fill(gfx::Color{250, 240, 230, 255});
            ours.blit(image, gfx::Point{x, 5});
            SDL_Rect where{x, 5, 0, 0};
            SDL_Rect whole{0, 0, image.width(), image.height()};
            SDL_BlitSurface(image.sdl(), &whole, sdl.sdl(), &where);
            expect_same(ours, sdl, std::string("text '") + text + "' at " + std::to_string(x));
        }
    }
}

// The wash is white blended over every byte, rounded to nearest:
// (old*(255-a) + 255*a + 127) / 255. Runs of one colour take a shortcut in
// the loop, so the picture mixes long runs, short ones and odd tails.
void wash_values() {
    const int width = 203;  // odd: rows end mid-block
    gfx::Surface picture = gfx::Surface::with_alpha(width, 256);
    std::uint32_t state = 12345;
    for (const int alpha : {1, 2, 100, 127, 128, 215, 225, 254, 255, 300}) {
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < width; ++x) {
                state = state * 1664525u + 1013904223u;
                // Every byte value on the diagonal, long runs at the left, noise at the right.
                const std::uint32_t v = x < 40 ? 0x00000000u + std::uint32_t(y) * 0x01010101u
                                        : x < 80 ? std::uint32_t(y) << 24 | std::uint32_t(255 - y) << 8
                                                 : ((x / 7) % 3 == 0 ? state : 0xff804020u);
                at(picture.sdl(), x, y) = v;
            }
        }
        gfx::Surface before = gfx::Surface::with_alpha(width, 256);
        std::memcpy(before.sdl()->pixels, picture.sdl()->pixels,
                    static_cast<std::size_t>(picture.sdl()->pitch) * static_cast<std::size_t>(picture.height()));
        gfx::draw_wash(picture, alpha);
        const std::uint32_t a = static_cast<std::uint32_t>(std::min(alpha, 255));
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t old = at(before.sdl(), x, y);
                std::uint32_t want = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const std::uint32_t byte = (old >> shift) & 0xff;
                    want |= ((byte * (255 - a) + 255 * a + 127) / 255) << shift;
                }
                if (at(picture.sdl(), x, y) != want) {
                    char text[96];
                    std::snprintf(text, sizeof text, "wash %d at %d,%d: %08x, want %08x", alpha, x, y,
                                  at(picture.sdl(), x, y), want);
                    fail(text);
                    y = picture.height();
                    break;
                }
            }
        }
    }
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    gfx::init();
    every_value();
    clipped_positions();
    text_images();
    wash_values();
    gfx::quit();
    std::printf("%d checks failed\n", failures);
    return failures == 0 ? 0 : 1;
}
