#pragma once

#include "gfx/surface.h"

struct SDL_Window;

// Showing the finished screen picture: on the desktop in the window through
// SDL (present_window.cpp), in the browser straight on the page's canvas
// (present_canvas.cpp).
namespace gfx {

void present_screen(SDL_Window* window, const Surface& screen);

}  // namespace gfx
