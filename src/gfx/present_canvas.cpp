#include <SDL.h>
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/present.h"

// The screen goes to the page's canvas in one copy of opaque RGBA pixels
// made here, in compiled code. SDL's own way, through its window
// framebuffer, copies every picture twice more and sets each pixel's alpha
// in a script loop, which is slow until the browser has optimised it: the
// game's first picture, the one the player waits for, paid for all of that.

/* The context is made opaque: the page behind the canvas never shows through. */
EM_JS(void, ondari_put_canvas_pixels, (const void* rgba, int width, int height), {
    var canvas = Module['canvas'];
    if (!canvas) return;
    var context = Module['ondariCanvasContext'];
    if (!context || context.canvas !== canvas) {
        context = canvas.getContext('2d', { alpha: false });
        Module['ondariCanvasContext'] = context;
    }
    if (!context) return;
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
});

namespace gfx {

void present_screen(SDL_Window*, const Surface& screen) {
    const SDL_Surface* in = screen.sdl();
    if (in == nullptr || in->w <= 0 || in->h <= 0) return;
    // The screen is XRGB8888 (0x00RRGGBB); the canvas takes R, G, B, A bytes.
    static std::vector<std::uint32_t> rgba;
    rgba.resize(static_cast<std::size_t>(in->w) * static_cast<std::size_t>(in->h));
    std::uint32_t* out = rgba.data();
    for (int y = 0; y < in->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(in->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * in->pitch);
        for (int x = 0; x < in->w; ++x) {
            const std::uint32_t p = row[x];
            *out++ = 0xff000000u | ((p & 0xffu) << 16) | (p & 0xff00u) | ((p >> 16) & 0xffu);
        }
    }
    ondari_put_canvas_pixels(rgba.data(), in->w, in->h);
}

}  // namespace gfx
