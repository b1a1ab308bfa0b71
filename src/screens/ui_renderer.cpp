#include "screens/ui_renderer.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "gfx/rect.h"
#include "platform/fonts.h"
#include "ui/text_fit.h"
#include "ui/widgets.h"

namespace screens {

namespace {

// The empty string has nothing to show; skipping it also spares the font a
// zero-width render.
void blit_text(gfx::Surface& screen, const gfx::Font& font, std::string_view text, gfx::Color color,
               gfx::Anchor anchor, gfx::Point at) {
    if (text.empty()) return;
    const gfx::Surface image = font.render(text, color);
    if (!image.valid()) return;
    screen.blit(image, image.get_rect(anchor, at));
}

void blit_centered(gfx::Surface& screen, const gfx::Font& font, std::string_view text, gfx::Color color,
                   gfx::Point at) {
    blit_text(screen, font, text, color, gfx::Anchor::Center, at);
}

// The distance from one line of a face to the next: the layout's own step,
// but never less than the face's line spacing, or the glyphs of neighbouring
// lines run into each other.
int line_step(const gfx::Font& font, int layout_step) { return std::max(layout_step, font.line_skip()); }

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

UIRenderer::UIRenderer(gfx::Surface& screen_, const gamedata::LanguageManager& lang_, const gamedata::ScreenSettings& settings_)
    : screen(screen_),
      lang(lang_),
      settings(settings_) {
    draw_menu = [this] { render_menu(); };
    draw_top_bar = [this](const Lines& left, const std::optional<std::string>& center,
                          const std::optional<Lines>& right) { render_top_bar(left, center, right); };
    draw_feedback = [this](const std::string& text, gfx::Color color) { render_feedback(text, color); };
    draw_level_complete = [this](const Lines& lines, bool is_last) { render_level_complete(lines, is_last); };
    draw_game_complete = [this](const Lines& lines) { render_game_complete(lines); };
    draw_license = [this](int offset) { render_license(offset); };
}

namespace {

// In the screen's own pixels, which a scaled display has more of.
const gfx::Font& opened(std::optional<gfx::Font>& face, int size, const gfx::Surface& screen) {
    if (!face) face.emplace(platform::load_ui_font_scaled(size, screen.scale()));
    return *face;
}

}  // namespace

const gfx::Font& UIRenderer::font_large() const { return opened(font_large_, settings.FONT_SIZE_LARGE, screen); }
const gfx::Font& UIRenderer::font_medium() const { return opened(font_medium_, settings.FONT_SIZE_MEDIUM, screen); }
const gfx::Font& UIRenderer::font_small() const { return opened(font_small_, settings.FONT_SIZE_SMALL, screen); }

void UIRenderer::render_menu() {
    const int w = settings.SCREEN_WIDTH;
    const int h = settings.SCREEN_HEIGHT;
    blit_centered(screen, font_large(), lang.get_title(), gamedata::COLORS.BLACK, {w / 2, 120});
    blit_centered(screen, font_medium(), lang.get_subtitle(), gamedata::COLORS.DARK_GRAY, {w / 2, 190});
    // The staff's lines end just above the line of keys, below the player's
    // line and the buttons (all above MENU_NOTE_TOP); where the window is too
    // short for every line, the first ones show.
    const std::vector<std::string_view> note = split_lines(staff_note);
    const int note_step = line_step(font_small(), 44);
    const int keys_y = h - MENU_KEYS_ABOVE_BOTTOM;
    const int note_bottom = keys_y - font_small().height() / 2 - 6;
    int shown = static_cast<int>(note.size());
    while (shown > 1 && note_bottom - note_step * (shown - 1) - font_small().height() < MENU_NOTE_TOP) --shown;
    const int note_first_y = note_bottom - font_small().height() / 2 - note_step * (shown - 1);
    for (int i = 0; i < shown; ++i) {
        blit_centered(screen, font_small(), note[static_cast<std::size_t>(i)], gamedata::COLORS.DARK_GRAY,
                      {w / 2, note_first_y + note_step * i});
    }
    blit_centered(screen, font_small(), menu_key_line(), gamedata::COLORS.DARK_GRAY, {w / 2, keys_y});
    if (read_aloud == ReadAloudSwitch::no_voice) {
        blit_centered(screen, font_small(), lang.get_text("read_aloud_no_voice"), gamedata::COLORS.DARK_GRAY,
                      {w / 2, keys_y + line_step(font_small(), 35)});
    }
}

std::string UIRenderer::menu_key_line() const {
    constexpr std::string_view GAP = "     ";
    std::string line = lang.get_text("press_i");
    line += GAP;
    if (read_aloud == ReadAloudSwitch::on) {
        line += lang.get_text("read_aloud_on_key");
        line += GAP;
        line += lang.get_text("read_again_key");
    } else {
        line += lang.get_text("read_aloud_off_key");
    }
    return line;
}

void UIRenderer::render_top_bar(const Lines& left_lines, const std::optional<std::string>& center_line,
                                const std::optional<Lines>& right_lines) {
    const int w = settings.SCREEN_WIDTH;
    ui::draw_panel(screen, {20, 16, w - 40, 96}, gamedata::COLORS.WHITE, gamedata::COLORS.PANEL_BORDER, 18, 2);

    const int step = line_step(font_small(), 30);
    int left_end = 40;
    for (std::size_t i = 0; i < left_lines.size(); ++i) {
        blit_text(screen, font_small(), left_lines[i], gamedata::COLORS.BLACK, gfx::Anchor::TopLeft,
                  {40, 30 + step * static_cast<int>(i)});
        left_end = std::max(left_end, 40 + font_small().size(left_lines[i]).first);
    }
    const int right_x = w - 40 - top_bar_right_room;
    int right_start = right_x;
    if (right_lines) {
        for (std::size_t i = 0; i < right_lines->size(); ++i) {
            blit_text(screen, font_small(), (*right_lines)[i], gamedata::COLORS.BLACK, gfx::Anchor::TopRight,
                      {right_x, 30 + step * static_cast<int>(i)});
            right_start = std::min(right_start, right_x - font_small().size((*right_lines)[i]).first);
        }
    }
    if (!center_line || center_line->empty()) return;
    if (top_bar_right_room <= 0) {
        blit_centered(screen, font_medium(), *center_line, gamedata::COLORS.HEADER, {w / 2, 54});
        return;
    }
    // With a button at the right the line keeps clear of both sides: in
    // the middle of the screen when it fits there, else of the room left,
    // in the smaller type when the larger does not fit.
    const int gap = 24;
    const int room = std::max(0, right_start - left_end - 2 * gap);
    const gfx::Font& font = font_medium().size(*center_line).first <= room ? font_medium() : font_small();
    const std::string line = ui::fit_head(*center_line, font, room);
    const int half = font.size(line).first / 2;
    int x = w / 2;
    if (x - half < left_end + gap || x + half > right_start - gap) x = (left_end + right_start) / 2;
    blit_centered(screen, font, line, gamedata::COLORS.HEADER, {x, 54});
}

void UIRenderer::render_feedback(const std::string& text, gfx::Color color) {
    const int w = settings.SCREEN_WIDTH;
    const int h = settings.SCREEN_HEIGHT;
    gfx::Surface image;
    if (!text.empty()) image = font_medium().render(text, color);
    // Without text the box still keeps the height of a line, so it does not jump.
    const int image_w = image.valid() ? image.width() : 0;
    const int image_h = image.valid() ? image.height() : font_medium().height();

    const gfx::Rect text_rect = gfx::Rect::anchored(gfx::Anchor::Center, {w / 2, h - 52}, image_w, image_h);
    const gfx::Rect box = text_rect.inflate(36, 20);
    ui::draw_panel(screen, box, gamedata::COLORS.WHITE, color, 14, 3);
    if (image.valid()) screen.blit(image, text_rect);
}

void UIRenderer::render_summary(const SummaryLayout& layout, const Lines& summary_lines) {
    const int w = settings.SCREEN_WIDTH;
    const int h = settings.SCREEN_HEIGHT;
    gfx::draw_wash(screen, layout.wash_alpha);
    blit_centered(screen, font_large(), lang.get_text(layout.title_key), gamedata::COLORS.SUCCESS, {w / 2, h / 2 + layout.title_dy});
    const int step = line_step(font_medium(), 42);
    for (std::size_t i = 0; i < summary_lines.size(); ++i) {
        blit_centered(screen, font_medium(), summary_lines[i], gamedata::COLORS.BLACK,
                      {w / 2, h / 2 + layout.lines_dy + step * static_cast<int>(i)});
    }
    blit_centered(screen, font_small(), lang.get_text(layout.hint_key), gamedata::COLORS.DARK_GRAY, {w / 2, h / 2 + layout.hint_dy});
}

void UIRenderer::render_level_complete(const Lines& summary_lines, bool is_last_level) {
    render_summary({215, "complete", -80, -20, is_last_level ? "press_space" : "next_level", 110}, summary_lines);
}

void UIRenderer::render_game_complete(const Lines& summary_lines) {
    render_summary({225, checkup_finished ? "checkup_thanks" : "all_complete", -70, -10, "menu", 115}, summary_lines);
}

void UIRenderer::render_license(int scroll_offset) {
    const int w = settings.SCREEN_WIDTH;
    const int h = settings.SCREEN_HEIGHT;
    blit_centered(screen, font_large(), lang.get_text("license_title"), gamedata::COLORS.BLACK, {w / 2, 54});

    const std::int64_t step = line_step(font_small(), 24);
    const std::string body = lang.get_license_text();
    const std::vector<std::string_view> lines = split_lines(body);
    // A line shows only when it ends above the bottom hint; on the smaller
    // screen the last line would otherwise run into it.
    const gfx::Point hint_centre{w / 2, h - 26};
    const std::int64_t hint_top = hint_centre.y - gfx::Rect::floor_half(font_small().height());
    // 64 bits: the offset comes straight from the scroll count, which nothing bounds.
    const std::int64_t first_y = 110 - step * scroll_offset;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int64_t y = first_y + step * static_cast<std::int64_t>(i);
        if (y < 80 || y > std::int64_t{h} - 60 || y + step > hint_top) continue;
        blit_text(screen, font_small(), lines[i].empty() ? std::string_view(" ") : lines[i], gamedata::COLORS.BLACK,
                  gfx::Anchor::TopLeft, {42, static_cast<int>(y)});
    }
    blit_centered(screen, font_small(), lang.get_text("press_esc"), gamedata::COLORS.DARK_GRAY, hint_centre);
}

}  // namespace screens
