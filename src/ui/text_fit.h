#pragma once

#include <string>
#include <string_view>

#include "gfx/font.h"

// Texts that must stay within a box: a resident's name on a button, the end
// of what is being typed.
namespace ui {

inline constexpr std::string_view ELLIPSIS = "…";

// text itself when it fits max_width; else its longest start that fits with
// "…" after it.
std::string fit_head(std::string_view text, const gfx::Font& font, int max_width);

// text itself when it fits max_width; else "…" and its longest end that fits.
std::string fit_tail(std::string_view text, const gfx::Font& font, int max_width);

}  // namespace ui
