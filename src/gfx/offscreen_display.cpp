#include "gfx/offscreen_display.h"

#include <SDL.h>

#include <stdexcept>
#include <utility>

#include "gfx/sdl_events.h"

namespace gfx {

OffscreenDisplay::OffscreenDisplay(Size size, double scale) {
    scale = checked_scale(scale);
    const Rect pixels = to_pixels(Rect{0, 0, size.width, size.height}, scale);
    screen_ = Surface::opaque(pixels.width, pixels.height);
    if (!screen_.valid()) throw std::runtime_error(SDL_GetError());
    screen_.set_scale(scale);
    // Only the queue: it needs no video driver.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(SDL_GetError());
    }
}

std::vector<Event> OffscreenDisplay::get_events() {
    // SDL may have been shut down since (gfx::quit): then nothing is queued.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return {};
    const auto [pixel_width, pixel_height] = screen_.pixel_size();
    return take_sdl_events({pixel_width, pixel_height}, {screen_.width(), screen_.height()}, needs_present_);
}

bool OffscreenDisplay::take_needs_present() { return std::exchange(needs_present_, false); }

}  // namespace gfx
