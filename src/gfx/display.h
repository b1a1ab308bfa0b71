#pragma once

#include <vector>

#include "gfx/event.h"
#include "gfx/rect.h"
#include "gfx/surface.h"

namespace gfx {

// Where the game's picture goes and its input comes from: the program's
// window (gfx/video.h), or a screen that nobody sees (gfx/offscreen_display.h)
// for tests and tools, which need no window system.
class Display {
public:
    virtual ~Display() = default;

    // All drawing goes here; it keeps the size chosen at start.
    virtual Surface& screen() = 0;
    // Shows the screen's picture.
    virtual void flip() = 0;
    // Every pending event, oldest first, positions in screen pixels.
    virtual std::vector<Event> get_events() = 0;
    // True once after the picture was lost (exposed, resized, restored) since the last call.
    virtual bool take_needs_present() = 0;
    // The system's input method on while a name is typed, its window by `where`.
    virtual void start_text_input(const Rect& where) = 0;
    virtual void stop_text_input() = 0;
    // The picture the desktop shows for the window; nothing where there is none.
    virtual void set_icon(const Surface& picture) = 0;
};

}  // namespace gfx
