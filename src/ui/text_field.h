#pragma once

#include <string_view>

#include "gfx/color.h"
#include "gfx/font.h"
#include "gfx/rect.h"
#include "gfx/surface.h"

namespace ui {

struct TextFieldLook {
    gfx::Color fill;
    gfx::Color border;
    gfx::Color text;
    gfx::Color composing;  // the syllable the input method is still building, underlined
    int border_width = 3;
};

// A box with the text typed so far, what the system's input method is still
// composing, and the caret after both. When they do not fit, their end shows.
// Returns where the caret stands (for the input method's own window).
gfx::Rect draw_text_field(gfx::Surface& screen, const gfx::Rect& rect, std::string_view text,
                          std::string_view composing, const gfx::Font& font, const TextFieldLook& look);

}  // namespace ui
