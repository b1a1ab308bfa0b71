// Smoke test for the WebAssembly dependency build: opens a window surface,
// draws text with SDL_ttf and a PNG with SDL_image, checks the pixels that
// landed on the surface and prints "SMOKE OK" (or "SMOKE FAIL: ...").
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr const char* kFont = "/assets/DejaVuSans.ttf";
constexpr const char* kImage = "/assets/red16.png";  // 16x16, solid #ff0000

int fail(const char* what) {
    std::printf("SMOKE FAIL: %s: %s\n", what, SDL_GetError());
    return 1;
}

Uint32 pixel_at(SDL_Surface* s, int x, int y) {
    auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 p = 0;
    SDL_memcpy(&p, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    return p;
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("SDL_Init");
    SDL_Window* win = SDL_CreateWindow("smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                       kWidth, kHeight, 0);
    if (!win) return fail("SDL_CreateWindow");
    SDL_Surface* screen = SDL_GetWindowSurface(win);
    if (!screen) return fail("SDL_GetWindowSurface");

    const Uint32 background = SDL_MapRGB(screen->format, 0x20, 0x30, 0x60);
    if (SDL_FillRect(screen, nullptr, background) != 0) return fail("SDL_FillRect");

    if (TTF_Init() != 0) return fail("TTF_Init");
    TTF_Font* font = TTF_OpenFont(kFont, 24);
    if (!font) return fail("TTF_OpenFont");
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Ondari smoke", SDL_Color{255, 255, 255, 255});
    if (!text) return fail("TTF_RenderUTF8_Blended");
    SDL_Rect text_at{20, 20, 0, 0};
    if (SDL_BlitSurface(text, nullptr, screen, &text_at) != 0) return fail("blit text");

    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) return fail("IMG_Init(PNG)");
    SDL_Surface* image = IMG_Load(kImage);
    if (!image) return fail("IMG_Load");
    if (image->w != 16 || image->h != 16) {
        std::printf("SMOKE FAIL: PNG is %dx%d, expected 16x16\n", image->w, image->h);
        return 1;
    }
    SDL_Rect image_at{200, 120, 0, 0};
    if (SDL_BlitSurface(image, nullptr, screen, &image_at) != 0) return fail("blit image");

    if (SDL_UpdateWindowSurface(win) != 0) return fail("SDL_UpdateWindowSurface");

    // The pixels must really be there: a decoder or blitter that silently
    // produced nothing would otherwise pass.
    if (SDL_LockSurface(screen) != 0) return fail("SDL_LockSurface");
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel_at(screen, 208, 128), screen->format, &r, &g, &b);
    int text_pixels = 0;
    for (int y = text_at.y; y < text_at.y + text_at.h; ++y)
        for (int x = text_at.x; x < text_at.x + text_at.w; ++x)
            if (pixel_at(screen, x, y) != background) ++text_pixels;
    SDL_UnlockSurface(screen);
    if (r != 255 || g != 0 || b != 0) {
        std::printf("SMOKE FAIL: PNG pixel is %d,%d,%d, expected 255,0,0\n", r, g, b);
        return 1;
    }
    if (text_pixels == 0) {
        std::printf("SMOKE FAIL: the text left no pixels on the surface\n");
        return 1;
    }

    std::printf("text %dx%d, %d text pixels, PNG pixel %d,%d,%d\n", text_at.w, text_at.h,
                text_pixels, r, g, b);
    std::printf("SMOKE OK\n");

    SDL_FreeSurface(image);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    IMG_Quit();
    TTF_Quit();
    // The window stays up so the page can be looked at; the browser keeps
    // the runtime alive after main returns.
    return 0;
}
