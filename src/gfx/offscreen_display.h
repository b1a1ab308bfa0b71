#pragma once

#include <cstddef>
#include <vector>

#include "gfx/display.h"
#include "gfx/video.h"

namespace gfx {

// A screen that nobody sees: a surface of the given size in layout units at
// `scale` pixels per unit, and the events queued in SDL's event queue (tests
// and tools push SDL_Event values there), as a window of the screen's pixels
// would give them. It starts that queue alone: no video driver, no display.
class OffscreenDisplay final : public Display {
public:
    OffscreenDisplay(Size size, double scale);

    Surface& screen() override { return screen_; }
    void flip() override { ++flips_; }
    std::vector<Event> get_events() override;
    bool take_needs_present() override;
    void start_text_input(const Rect&) override { text_input_ = true; }
    void stop_text_input() override { text_input_ = false; }
    void set_icon(const Surface&) override {}

    // How often the picture was shown, and whether text input is on (tests).
    std::size_t flips() const { return flips_; }
    bool text_input() const { return text_input_; }

private:
    Surface screen_;
    std::size_t flips_ = 0;
    bool text_input_ = false;
    bool needs_present_ = false;
};

}  // namespace gfx
