#pragma once

// Key codes the game compares against (the current layout's codes).
namespace gfx::keys {

inline constexpr int SPACE = ' ';
inline constexpr int RETURN = '\r';
inline constexpr int ESCAPE = 27;
inline constexpr int I = 'i';
inline constexpr int R = 'r';
inline constexpr int S = 's';
// SDL's scancode-derived codes for the arrows and the keypad's Enter.
inline constexpr int RIGHT = (1 << 30) | 79;
inline constexpr int LEFT = (1 << 30) | 80;
inline constexpr int DOWN = (1 << 30) | 81;
inline constexpr int UP = (1 << 30) | 82;
inline constexpr int KP_ENTER = (1 << 30) | 88;

}  // namespace gfx::keys
