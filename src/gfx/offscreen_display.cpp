#include "gfx/offscreen_display.h"

#include <SDL.h>

#include <stdexcept>
#include <utility>

#include "gfx/sdl_events.h"

namespace gfx {

OffscreenDisplay::OffscreenDisplay(Size size) : screen_(Surface::opaque(size.width, size.height)) {
    if (!screen_.valid()) throw std::runtime_error(SDL_GetError());
    // Only the queue: it needs no video driver.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(SDL_GetError());
    }
}

std::vector<Event> OffscreenDisplay::get_events() {
    // SDL may have been shut down since (gfx::quit): then nothing is queued.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return {};
    const Size size{screen_.width(), screen_.height()};
    return take_sdl_events(size, size, needs_present_);
}

bool OffscreenDisplay::take_needs_present() { return std::exchange(needs_present_, false); }

}  // namespace gfx
