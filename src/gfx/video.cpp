#include "gfx/video.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "gfx/font.h"
#include "gfx/keys.h"
#include "gfx/present.h"
#include "gfx/sdl_events.h"

namespace gfx {

static_assert(keys::SPACE == SDLK_SPACE);
static_assert(keys::RETURN == SDLK_RETURN);
static_assert(keys::ESCAPE == SDLK_ESCAPE);
static_assert(keys::I == SDLK_i);
static_assert(keys::RIGHT == SDLK_RIGHT);
static_assert(keys::LEFT == SDLK_LEFT);
static_assert(keys::DOWN == SDLK_DOWN);
static_assert(keys::UP == SDLK_UP);
static_assert(keys::KP_ENTER == SDLK_KP_ENTER);
static_assert(keys::C == SDLK_c);
static_assert(keys::P == SDLK_p);
static_assert(keys::BACKSPACE == SDLK_BACKSPACE);
static_assert(keys::PAGE_UP == SDLK_PAGEUP);
static_assert(keys::PAGE_DOWN == SDLK_PAGEDOWN);

namespace {

constexpr Uint32 kSubsystems[] = {SDL_INIT_VIDEO, SDL_INIT_EVENTS, SDL_INIT_TIMER};

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// With no display SDL falls back to a driver whose windows nobody sees; the
// game would then run unseen. Such a driver counts only when asked for by
// name (SDL_VIDEODRIVER), as the tests and screenshot tools do.
bool shows_nothing_unasked() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked != nullptr && *asked != '\0') return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver != nullptr ? driver : "";
    return name == "offscreen" || name == "dummy";
}

}  // namespace

void init() {
    for (const Uint32 system : kSubsystems) {
        if (SDL_WasInit(system) == 0 && SDL_InitSubSystem(system) != 0) throw std::runtime_error(SDL_GetError());
        if (system == SDL_INIT_VIDEO && shows_nothing_unasked()) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("no display to show a window on");
        }
    }
    detail::start_fonts();
}

bool is_started() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

Size display_size() {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0) throw std::runtime_error(SDL_GetError());
    return {mode.w, mode.h};
}

Size usable_display_size() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) return {usable.w, usable.h};
    return display_size();
}

void quit() {
    detail::stop_fonts();
    SDL_Quit();
}

Rect letterbox(Size window, Size screen) {
    if (window.width <= 0 || window.height <= 0 || screen.width <= 0 || screen.height <= 0) return {};
    const std::int64_t ww = window.width, wh = window.height, sw = screen.width, sh = screen.height;
    std::int64_t w = 0, h = 0;
    if (ww * sh <= wh * sw) {  // width is the tighter side: scale = ww / sw
        w = ww;
        h = sh * ww / sw;
    } else {  // scale = wh / sh
        h = wh;
        w = sw * wh / sh;
    }
    return {static_cast<int>((ww - w) / 2), static_cast<int>((wh - h) / 2), static_cast<int>(w), static_cast<int>(h)};
}

Point window_to_screen(Point p, Size window, Size screen) {
    const Rect lb = letterbox(window, screen);
    if (lb.empty()) return p;
    return {static_cast<int>(floor_div((std::int64_t{p.x} - lb.x) * screen.width, lb.width)),
            static_cast<int>(floor_div((std::int64_t{p.y} - lb.y) * screen.height, lb.height))};
}

std::pair<double, double> window_fraction_to_screen(double fx, double fy, Size window, Size screen) {
    const Rect lb = letterbox(window, screen);
    if (lb.empty()) return {fx, fy};
    return {(fx * window.width - lb.x) / lb.width, (fy * window.height - lb.y) / lb.height};
}

Window::Window(Size size, bool resizable, const std::string& title, double scale) {
    init();
    scale = checked_scale(scale);
    const Rect pixels = to_pixels(Rect{0, 0, size.width, size.height}, scale);
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // We draw every pixel ourselves: the plain window framebuffer is enough,
    // and it spares loading a GL driver (on machines without a GPU that is a
    // software rasteriser of some 50 MB).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const Uint32 flags = resizable ? SDL_WINDOW_RESIZABLE : 0;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pixels.width,
                               pixels.height, flags);
    if (window_ == nullptr) throw std::runtime_error(SDL_GetError());
    window_id_ = SDL_GetWindowID(window_);
    screen_ = Surface::opaque(pixels.width, pixels.height);
    screen_.set_scale(scale);
    if (!screen_.valid()) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw std::runtime_error(why);
    }
    // SDL starts with text input on; the game's keys must not go through an
    // input method until a name is typed.
    SDL_StopTextInput();
}

Window::~Window() {
    // After quit() the window went with the video system; the id tells whether it is still ours.
    if (is_started() && SDL_GetWindowFromID(window_id_) == window_) SDL_DestroyWindow(window_);
}

void Window::set_title(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Window::set_icon(const Surface& picture) {
    if (picture.sdl() != nullptr) SDL_SetWindowIcon(window_, picture.sdl());
}

Size Window::window_size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::flip() { present_screen(window_, screen_); }

void Window::start_text_input(const Rect& where) {
    // The input method's window is placed in window pixels, through the letterbox.
    const Rect box = letterbox(window_size(), {screen_.width(), screen_.height()});
    SDL_Rect rect{where.x, where.y, where.width, where.height};
    if (!box.empty() && screen_.width() > 0 && screen_.height() > 0) {
        rect = {box.x + where.x * box.width / screen_.width(), box.y + where.y * box.height / screen_.height(),
                where.width * box.width / screen_.width(), where.height * box.height / screen_.height()};
    }
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void Window::stop_text_input() { SDL_StopTextInput(); }

std::vector<Event> Window::get_events() {
    SDL_PumpEvents();
    return take_sdl_events(window_size(), {screen_.width(), screen_.height()}, needs_present_);
}

}  // namespace gfx
