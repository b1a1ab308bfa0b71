/*
 * Paints panels, buttons and wrapped text, and works out grids of equal cells. For a paragraph,
 * the text is split into words, the words are joined into lines as long as the measured width
 * allows, and the lines are then drawn one below the other with the font that measured them. Line
 * and cell positions are summed in 64 bits and narrowed at the end by clamp_to_int, which holds
 * them at the limits of int.
 */
#include "ui/widgets.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ui {

namespace {

// Only ASCII white space splits: bytes of multi-byte UTF-8 never match.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A run of white space is one break, and blanks at either end give no empty word. The words are
// views into text, which must outlive them.
std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_space(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_space(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Rounds down for negative values too, where plain division rounds towards zero: -3 gives -2, not
// -1.
std::int64_t floor_half(std::int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

int clamp_to_int(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void draw_panel(gfx::Surface& screen, const gfx::Rect& rect, gfx::Color fill_color, gfx::Color border_color,
                int radius, int border_width) {
    // The fill goes first so that the border is drawn over its edge.
    gfx::draw_rounded_rect(screen, fill_color, rect, 0, radius);
    // A width of zero would make the primitive fill the whole shape in the border colour.
    if (border_width > 0) gfx::draw_rounded_rect(screen, border_color, rect, border_width, radius);
}

void draw_button(gfx::Surface& screen, const gfx::Rect& rect, std::string_view label, const gfx::Font& font,
                 gfx::Color fill_color, gfx::Color border_color, gfx::Color text_color) {
    draw_panel(screen, rect, fill_color, border_color, 18, 3);
    if (label.empty()) return;
    const gfx::Surface image = font.render(label, text_color);
    if (!image.valid()) return;
    screen.blit(image, image.get_rect(gfx::Anchor::Center, rect.center()));
}

std::vector<std::string> wrap_text(std::string_view text, const TextMeasure& measure_width, int max_width) {
    const std::vector<std::string_view> words = split_words(text);
    // Empty or blank text still gives one line, an empty one.
    if (words.empty()) return {std::string()};

    std::vector<std::string> lines;
    std::string current(words.front());
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string candidate = current;
        candidate += ' ';
        candidate += words[i];
        // The whole line is measured, spaces included: at one unit a letter and a max_width of 7,
        // "one two three" becomes "one two" and "three". A single word is not measured or split,
        // so one that is too wide stands on its own line and runs over.
        if (measure_width(candidate) <= max_width) {
            current = std::move(candidate);
        } else {
            lines.push_back(std::move(current));
            current = std::string(words[i]);
        }
    }
    lines.push_back(std::move(current));
    return lines;
}

std::vector<std::string> wrap_text(std::string_view text, const gfx::Font& font, int max_width) {
    return wrap_text(text, [&font](std::string_view s) { return font.size(s).first; }, max_width);
}

void draw_wrapped_text(gfx::Surface& screen, std::string_view text, const gfx::Font& font, gfx::Color color,
                       const gfx::Rect& rect, int line_gap, Align align) {
    const std::vector<std::string> lines = wrap_text(text, font, rect.width);
    const std::int64_t line_height = std::int64_t{font.line_skip()} + line_gap;
    // The gap stands only between lines: three lines with a skip of 30 and a gap of 8 take 3 * 38
    // - 8 = 106.
    const std::int64_t block_height = static_cast<std::int64_t>(lines.size()) * line_height - line_gap;
    const std::int64_t spare = std::int64_t{rect.height} - block_height;
    // Text taller than rect starts at its top and runs out below, so the beginning stays in place.
    std::int64_t y = std::int64_t{rect.y} + (spare > 0 ? spare / 2 : 0);

    for (const std::string& line : lines) {
        if (!line.empty()) {
            const gfx::Surface image = font.render(line, color);
            if (image.valid()) {
                const int top = clamp_to_int(y);
                if (align == Align::Left) {
                    screen.blit(image, gfx::Point{rect.x, top});
                } else {
                    // Placed by its centre so that odd widths round the same way as every other centred text.
                    const gfx::Point centre{clamp_to_int(rect.x + floor_half(rect.width)),
                                            top + gfx::Rect::floor_half(image.height())};
                    screen.blit(image, image.get_rect(gfx::Anchor::Center, centre));
                }
            }
        }
        // Moves on even when nothing was drawn, so the lines after it keep their places.
        y += line_height;
    }
}

std::vector<gfx::Rect> get_grid_rects(const gfx::Rect& area_rect, int count, int columns,
                                      std::optional<int> item_height, int gap) {
    if (count <= 0) return {};
    const std::int64_t cols = columns > 0 ? columns : 1;
    // Rounded up, so a last row that is only partly filled counts: 7 items in 3 columns need (7 +
    // 2) / 3 = 3 rows.
    const std::int64_t rows = std::max<std::int64_t>(1, (count + cols - 1) / cols);
    const std::int64_t g = gap;
    // Gaps lie only between cells: a width of 500 with 3 columns and a gap of 16 gives (500 - 32)
    // / 3 = 156. Pixels left over by the division stay free at the right.
    const std::int64_t cell_w = (std::int64_t{area_rect.width} - g * (cols - 1)) / cols;
    const std::int64_t cell_h =
        item_height ? std::int64_t{*item_height} : (std::int64_t{area_rect.height} - g * (rows - 1)) / rows;

    std::vector<gfx::Rect> rects;
    rects.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Cells fill row by row from the left: with 3 columns, item 4 lands in row 1, column 1,
        // both counted from 0.
        const std::int64_t row = i / cols;
        const std::int64_t col = i % cols;
        rects.push_back({clamp_to_int(area_rect.x + col * (cell_w + g)), clamp_to_int(area_rect.y + row * (cell_h + g)),
                         clamp_to_int(cell_w), clamp_to_int(cell_h)});
    }
    return rects;
}

}  // namespace ui
