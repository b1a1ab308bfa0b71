#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "gfx/present.h"

// The screen goes to the page's canvas as opaque RGBA pixels converted here,
// in compiled code. SDL's own way, through its window framebuffer, copies
// every picture twice more and sets each pixel's alpha in a script loop,
// which is slow until the browser has optimised it: the game's first
// picture, the one the player waits for, paid for all of that.
//
// The conversion goes through a band of rows at a time: a buffer for the
// whole picture would be five more megabytes that the first picture has to
// touch, and on a slow tablet each new page of memory costs.

/* The context is made opaque: the page behind the canvas never shows through. */
EM_JS(void, ondari_put_canvas_rows, (const void* rgba, int width, int top, int rows), {
    var canvas = Module['canvas'];
    if (!canvas) return;
    var context = Module['ondariCanvasContext'];
    if (!context || context.canvas !== canvas) {
        context = canvas.getContext('2d', { alpha: false });
        Module['ondariCanvasContext'] = context;
    }
    if (!context) return;
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * rows * 4);
    context.putImageData(new ImageData(pixels, width, rows), 0, top);
});

namespace gfx {
namespace {

constexpr std::size_t BAND_PIXELS = 1 << 16;

}  // namespace

void present_screen(SDL_Window*, const Surface& screen) {
    const SDL_Surface* in = screen.sdl();
    if (in == nullptr || in->w <= 0 || in->h <= 0) return;
    // The screen is XRGB8888 (0x00RRGGBB); the canvas takes R, G, B, A bytes.
    static std::array<std::uint32_t, BAND_PIXELS> band;
    const auto width = static_cast<std::size_t>(in->w);
    const int band_rows = static_cast<int>(std::max<std::size_t>(1, BAND_PIXELS / width));
    // A row wider than the band is shown in part rather than overrun it.
    const int shown_width = static_cast<int>(std::min(width, BAND_PIXELS));
    for (int top = 0; top < in->h; top += band_rows) {
        const int rows = std::min(band_rows, in->h - top);
        std::uint32_t* out = band.data();
        for (int y = top; y < top + rows; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(in->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * in->pitch);
            for (int x = 0; x < shown_width; ++x) {
                const std::uint32_t p = row[x];
                *out++ = 0xff000000u | ((p & 0xffu) << 16) | (p & 0xff00u) | ((p >> 16) & 0xffu);
            }
        }
        ondari_put_canvas_rows(band.data(), shown_width, top, rows);
    }
}

}  // namespace gfx
