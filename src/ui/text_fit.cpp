/*
 * Shortens a text to a pixel width by taking whole UTF-8 characters off one end and measuring
 * again with the mark added.
 */
#include "ui/text_fit.h"

namespace ui {

namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int width_of(const gfx::Font& font, std::string_view text) { return font.size(text).first; }

}  // namespace

std::string fit_head(std::string_view text, const gfx::Font& font, int max_width) {
    if (width_of(font, text) <= max_width) return std::string(text);
    // Whole characters come off the end until the rest and the mark fit.
    while (!text.empty()) {
        // Steps back to the first byte of the last character: in "a가", 4 bytes long, end goes from
        // 3 to 1 and "a" is left.
        std::size_t end = text.size() - 1;
        while (end > 0 && continuation(text[end])) --end;
        text = text.substr(0, end);
        const std::string shown = std::string(text) + std::string(ELLIPSIS);
        if (width_of(font, shown) <= max_width) return shown;
    }
    return std::string(ELLIPSIS);
}

std::string fit_tail(std::string_view text, const gfx::Font& font, int max_width) {
    if (width_of(font, text) <= max_width) return std::string(text);
    while (!text.empty()) {
        std::size_t start = 1;
        while (start < text.size() && continuation(text[start])) ++start;
        text.remove_prefix(start);
        const std::string shown = std::string(ELLIPSIS) + std::string(text);
        if (width_of(font, shown) <= max_width) return shown;
    }
    // Reached when even the mark alone is too wide, so the result can be wider than max_width.
    return std::string(ELLIPSIS);
}

}  // namespace ui
