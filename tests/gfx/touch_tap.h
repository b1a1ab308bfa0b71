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

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = SDL_TOUCH_MOUSEID;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);

    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);

    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = fx;
    e.tfinger.y = fy;
    e.tfinger.pressure = 1.0f;
    SDL_PushEvent(&e);

    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);

    e = {};
    e.type = SDL_FINGERUP;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = fx;
    e.tfinger.y = fy;
    SDL_PushEvent(&e);
}

}  // namespace gfx_test
