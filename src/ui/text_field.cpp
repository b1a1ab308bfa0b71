/*
 * Draws the field from left to right, moving x past the typed text and then the composing
 * syllable, so that the caret lands after whatever was drawn.
 */
#include "ui/text_field.h"

#include <string>

#include "ui/text_fit.h"
#include "ui/widgets.h"

namespace ui {

namespace {

constexpr int PADDING = 24;
constexpr int CARET_WIDTH = 3;
constexpr int UNDERLINE = 3;

int width_of(const gfx::Font& font, std::string_view text) { return text.empty() ? 0 : font.size(text).first; }

}  // namespace

gfx::Rect draw_text_field(gfx::Surface& screen, const gfx::Rect& rect, std::string_view text,
                          std::string_view composing, const gfx::Font& font, const TextFieldLook& look) {
    draw_panel(screen, rect, look.fill, look.border, 18, look.border_width);
    // The caret's width is set aside too: a field 300 wide leaves 300 - 48 - 3 = 249 for both
    // texts.
    const int room = rect.width - 2 * PADDING - CARET_WIDTH;
    // The composing syllable always shows whole; the typed text gives way at its front.
    const int composing_width = width_of(font, composing);
    const std::string shown = fit_tail(text, font, room - composing_width);
    const int shown_width = width_of(font, shown);
    const int top = rect.centery() - font.height() / 2;
    int x = rect.x + PADDING;
    if (!shown.empty()) {
        screen.blit(font.render(shown, look.text), gfx::Point{x, top});
        x += shown_width;
    }
    if (!composing.empty()) {
        screen.blit(font.render(composing, look.composing), gfx::Point{x, top});
        screen.fill_rect({x, top + font.height() - UNDERLINE, composing_width, UNDERLINE}, look.composing);
        x += composing_width;
    }
    // An eighth of the font's height down and three quarters tall: at a height of 40 it starts 5
    // down and is 30 tall.
    const gfx::Rect caret{x + 1, top + font.height() / 8, CARET_WIDTH, font.height() * 3 / 4};
    screen.fill_rect(caret, look.text);
    return caret;
}

}  // namespace ui
