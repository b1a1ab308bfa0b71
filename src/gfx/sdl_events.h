#pragma once

#include <vector>

#include "gfx/event.h"
#include "gfx/video.h"

// SDL's queued events as the game's events, shared by the window and the
// screen nobody sees.
namespace gfx {

// Takes every event SDL has queued, oldest first: key repeats and the mouse
// presses SDL makes from touches dropped, pointer positions mapped from a
// window of `window` size to the screen. A window event (exposed, resized,
// restored) sets needs_present instead.
std::vector<Event> take_sdl_events(Size window, Size screen, bool& needs_present);

}  // namespace gfx
