#include "gfx/sdl_events.h"

#include <SDL.h>

namespace gfx {

std::vector<Event> take_sdl_events(Size window, Size screen, bool& needs_present) {
    std::vector<Event> events;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        Event out;
        switch (e.type) {
            case SDL_QUIT: out.type = EventType::Quit; break;
            case SDL_WINDOWEVENT:
                // Exposed, resized or restored: the last picture must be shown again.
                needs_present = true;
                continue;
            case SDL_KEYDOWN:
                if (e.key.repeat != 0) continue;  // holding a key must not answer twice
                out.type = EventType::KeyDown;
                out.key = e.key.keysym.sym;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL sends every touch twice, as a finger and as a left-button
                // press of its own making; one tap must be one press, so only
                // the finger counts.
                if (e.button.which == SDL_TOUCH_MOUSEID) continue;
                out.type = EventType::MouseButtonDown;
                out.button = e.button.button;
                out.pos = window_to_screen({e.button.x, e.button.y}, window, screen);
                break;
            case SDL_FINGERDOWN: {
                // The other way round, where SDL is asked to: a mouse press
                // made into a finger already came as the press itself.
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) continue;
                out.type = EventType::FingerDown;
                const auto [x, y] = window_fraction_to_screen(e.tfinger.x, e.tfinger.y, window, screen);
                out.x = x;
                out.y = y;
                break;
            }
            case SDL_TEXTINPUT:
                out.type = EventType::TextInput;
                out.text = e.text.text;
                break;
            case SDL_TEXTEDITING:
                out.type = EventType::TextEditing;
                out.text = e.edit.text;
                break;
            case SDL_MOUSEWHEEL:
                out.type = EventType::MouseWheel;
                // SDL's y already follows the system's scrolling direction
                // setting ("natural scrolling"); flipping it would undo that.
                out.wheel_y = e.wheel.y;
                break;
            default: continue;
        }
        events.push_back(out);
    }
    return events;
}

}  // namespace gfx
