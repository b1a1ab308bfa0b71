#pragma once

// Key codes the game compares against (the current layout's codes).
namespace gfx::keys {

inline constexpr int SPACE = ' ';
inline constexpr int RETURN = '\r';
inline constexpr int TAB = '\t';
inline constexpr int ESCAPE = 27;
inline constexpr int I = 'i';
inline constexpr int C = 'c';
inline constexpr int K = 'k';
inline constexpr int P = 'p';
inline constexpr int BACKSPACE = '\b';
inline constexpr int R = 'r';
inline constexpr int S = 's';
// SDL's scancode-derived codes for the arrows and the keypad's Enter.
inline constexpr int RIGHT = (1 << 30) | 79;
inline constexpr int LEFT = (1 << 30) | 80;
inline constexpr int DOWN = (1 << 30) | 81;
inline constexpr int UP = (1 << 30) | 82;
inline constexpr int KP_ENTER = (1 << 30) | 88;
inline constexpr int PAGE_UP = (1 << 30) | 75;
inline constexpr int PAGE_DOWN = (1 << 30) | 78;

}  // namespace gfx::keys
