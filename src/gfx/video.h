#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gfx/display.h"
#include "gfx/event.h"
#include "gfx/rect.h"
#include "gfx/surface.h"

struct SDL_Window;

namespace gfx {

struct Size {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// Starts video, events, timing and fonts. Calling it again leaves what runs
// running. Throws std::runtime_error when SDL cannot start, and when it found
// no display and would fall back to a driver that shows nothing, unless that
// driver was asked for by name (SDL_VIDEODRIVER=dummy or offscreen).
void init();
bool is_started();
// The display's current mode. Throws std::runtime_error on failure.
Size display_size();
// The part of the display that windows may use (without the task bar), in
// pixels; the whole mode where the system does not say.
Size usable_display_size();
// How many pixels the display has per pixel of an unscaled one: Windows'
// display scaling (1.25 at 125 %), 1 where the platform gives no such setting.
double display_scale();
// Shuts everything down; a second call does nothing.
void quit();

// Where a screen picture of `screen` size lands in a window of `window` size:
// scaled to fit with its aspect kept, centred (letterbox).
Rect letterbox(Size window, Size screen);
// A window pixel to a screen pixel through the letterbox (may lie outside the screen).
Point window_to_screen(Point p, Size window, Size screen);
// Fractions of the window to fractions of the screen picture (may lie outside 0..1).
std::pair<double, double> window_fraction_to_screen(double fx, double fy, Size window, Size screen);

// The program's one window. All drawing goes to screen(), which keeps the
// size chosen at start; flip() shows it, scaled into the window if the
// player has resized it. `size` is in layout units: the window and its screen
// have `scale` pixels for each (see Surface), so a scaled display shows the
// same layout in its own pixels; events come in layout units.
class Window final : public Display {
public:
    Window(Size size, bool resizable, const std::string& title, double scale = 1.0);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Surface& screen() override { return screen_; }
    void set_title(const std::string& title);
    void set_icon(const Surface& picture) override;
    void flip() override;
    // SDL's events, mapped through the letterbox (gfx/sdl_events.h).
    std::vector<Event> get_events() override;
    Size window_size() const;
    // Typing text through the system's input method, while a name is entered:
    // text and composition events come, and the method's window stands by
    // `where` (screen pixels). Off otherwise, so that the game's keys never
    // go to an input method.
    void start_text_input(const Rect& where) override;
    void stop_text_input() override;
    bool take_needs_present() override { return std::exchange(needs_present_, false); }
    SDL_Window* sdl() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    unsigned window_id_ = 0;
    Surface screen_;
    bool needs_present_ = false;
};

}  // namespace gfx
