/*
 * Helpers without state of their own: the draw functions paint into the surface they are given,
 * while wrap_text and get_grid_rects only compute, so a caller can plan a layout before drawing.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/color.h"
#include "gfx/font.h"
#include "gfx/rect.h"
#include "gfx/surface.h"

// The family's common look: soft rounded panels, large buttons, wrapped text.
namespace ui {

enum class Align { Center, Left };

// A border_width of zero or less leaves just the fill.
void draw_panel(gfx::Surface& screen, const gfx::Rect& rect, gfx::Color fill_color, gfx::Color border_color,
                int radius = 20, int border_width = 2);

void draw_button(gfx::Surface& screen, const gfx::Rect& rect, std::string_view label, const gfx::Font& font,
                 gfx::Color fill_color, gfx::Color border_color, gfx::Color text_color);

// Greedy wrapping at white space; always at least one line.
using TextMeasure = std::function<int(std::string_view)>;
// measure_width is given whole candidate lines, not single words.
std::vector<std::string> wrap_text(std::string_view text, const TextMeasure& measure_width, int max_width);
std::vector<std::string> wrap_text(std::string_view text, const gfx::Font& font, int max_width);

// align moves the lines sideways only; either way the block is centred in the height of rect.
void draw_wrapped_text(gfx::Surface& screen, std::string_view text, const gfx::Font& font, gfx::Color color,
                       const gfx::Rect& rect, int line_gap = 8, Align align = Align::Center);

// Gives count cells, or none when count is not positive; columns below 1 are taken as 1. A given
// item_height is used as it is, so the grid may reach below area_rect.
std::vector<gfx::Rect> get_grid_rects(const gfx::Rect& area_rect, int count, int columns,
                                      std::optional<int> item_height = std::nullopt, int gap = 16);

}  // namespace ui
