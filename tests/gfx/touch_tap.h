#pragma once

#include <SDL.h>

namespace gfx_test {

// Queues what SDL itself queues for one tap on a touch screen at (x, y) in
// window pixels: it first makes a mouse motion and a left-button press of its
// own (which == SDL_TOUCH_MOUSEID), then the finger-down; lifting the finger
// gives the synthetic button release, then the finger-up.
inline void push_touch_tap(int x, int y, int window_width, int window_height) {
    const float fx = static_cast<float>(x) / static_cast<float>(window_width);
    const float fy = static_cast<float>(y) / static_cast<float>(window_height);
    constexpr SDL_TouchID touch = 1;
    constexpr SDL_FingerID finger = 0;

    const auto push_button = [&](Uint32 type, Uint8 state) {
        SDL_Event e{};
        e.type = type;
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = state;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    const auto push_finger = [&](Uint32 type, float pressure) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = fx;
        e.tfinger.y = fy;
        e.tfinger.pressure = pressure;
        SDL_PushEvent(&e);
    };

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_PRESSED);
    push_finger(SDL_FINGERDOWN, 1.0f);
    push_button(SDL_MOUSEBUTTONUP, SDL_RELEASED);
    push_finger(SDL_FINGERUP, 0.0f);
}

}  // namespace gfx_test
