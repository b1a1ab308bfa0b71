#pragma once

#include <optional>
#include <vector>

#include "gfx/color.h"
#include "gfx/rect.h"
#include "gfx/surface.h"

// Moving a focus ring between on-screen buttons with the arrow keys.
namespace ui {

// The index the focus moves to for an arrow key (gfx::keys), by geometry alone.
int move_rect_focus(const std::vector<gfx::Rect>& rects, std::optional<int> current_index, int key);

void draw_rect_focus(gfx::Surface& screen, const gfx::Rect& rect, gfx::Color color, int padding = 6, int width = 4,
                     int radius = 18);

}  // namespace ui
