/*
 * Paints one frame from a FrameView. draw() empties the page's content blocks, fills the
 * background, then hands over to the part for the view's state. On the play screen the fill leaves
 * holes where the board and answer panels will go, so the holes and the panels painted later must
 * come from the same rectangles and radii. The texts of questions, answers and study screens take
 * one of two paths: onto the surface on the desktop, or into the shared block list in the browser.
 */
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/face_source.h"
#include "engine/frame_drawer.h"
#include "engine/image_cache.h"
#include "gamedata/fixed_texts.h"
#include "platform/fonts.h"
#include "ui/focus.h"
#include "ui/widgets.h"

namespace engine {

namespace {

using gamedata::COLORS;

// The play screen's white panels; the background is not filled beneath their straight middle part.
constexpr int kBoardRadius = 24;
// Serves both the hole left in the background and the panel painted over it. A panel with rounder
// corners than its hole allows for would leave corner pixels that nothing has painted.
constexpr int kOptionRadius = 18;
constexpr int kOptionBorder = 3;
// The right answer's outline after a wrong answer: twice the buttons' own border.
constexpr int kRevealBorder = 2 * kOptionBorder;

// Drops the fraction: 1.6 times a size of 28 is 44, not 45.
int truncated(int size, double factor) { return static_cast<int>(size * factor); }

// The page's style for a button's label: the answers' and "다시 듣기";
// greyed while the answers wait for their face.
std::vector<StyleEntry> button_label_style(const gamedata::ScreenSettings& settings, bool waiting = false) {
    // The colour stays a gfx::Color here; _add_web_content_block turns it into CSS text.
    return {{"fontSize", static_cast<long long>(settings.FONT_SIZE_MEDIUM)},
            {"fontWeight", 800LL},
            {"color", waiting ? COLORS.DARK_GRAY : COLORS.BLACK},
            {"paddingX", 14LL},
            {"paddingY", 8LL},
            {"lineHeight", 1.15}};
}

std::string count_line(std::string_view label, int value) { return std::string(label) + " " + std::to_string(value); }

// The rows of a filled rounded rectangle that its corners do not touch:
// every pixel there is the panel's fill colour, whatever lay beneath.
gfx::Rect panel_body(const gfx::Rect& rect, int radius) {
    // Held to half the shorter side so that the height below cannot turn negative on a small
    // panel; the inner max keeps the clamp's bounds in order even for a negative size. A board 280
    // high with radius 24 leaves 232 rows.
    const int r = std::clamp(radius, 0, std::max(std::min(rect.width, rect.height) / 2, 0));
    return {rect.x, rect.y + r, rect.width, rect.height - 2 * r};
}

// What the play screen paints over whole: the board, and each answer's panel once the answers show.
std::vector<gfx::Rect> gameplay_panel_bodies(const PlayView& play) {
    std::vector<gfx::Rect> bodies;
    // No holes here: a study screen paints a board of another size, and without a trial nothing is
    // painted, so a hole would keep the last frame's pixels.
    if (play.study_screen || !play.trial) return bodies;
    bodies.push_back(panel_body(play.board, kBoardRadius));
    // The study phase returns before the answers are drawn, so nothing would cover holes at their
    // places.
    if (!play.study_phase) {
        for (const gfx::Rect& rect : play.options) bodies.push_back(panel_body(rect, kOptionRadius));
    }
    return bodies;
}

// Fills the screen except the holes, which the frame paints over whole
// afterwards: each pixel is then written once rather than twice.
void fill_around(gfx::Surface& screen, gfx::Color color, const std::vector<gfx::Rect>& holes) {
    const gfx::Rect whole{0, 0, screen.width(), screen.height()};
    std::vector<gfx::Rect> inside;
    // Hole tops and bottoms cut the screen into bands, so that a hole either spans a band's full
    // height or is not in it. One hole from y 154 to 386 on a screen 720 high gives the edges 0,
    // 154, 386 and 720: the first and last bands are filled across, the middle one only left and
    // right of the hole.
    std::vector<int> edges{0, whole.height};
    for (const gfx::Rect& hole : holes) {
        // Clipped to the screen so that every edge lies between 0 and its height; a hole wholly
        // outside is dropped.
        const gfx::Rect r = hole.intersect(whole);
        if (r.empty()) continue;
        inside.push_back(r);
        edges.push_back(r.y);
        edges.push_back(r.bottom());
    }
    if (inside.empty()) {
        screen.fill(color);
        return;
    }
    std::sort(edges.begin(), edges.end());
    // Answers in one row share their top and bottom, and repeated edges would make bands of no
    // height.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<int, int>> covered;
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        const int top = edges[band];
        const int height = edges[band + 1] - top;
        covered.clear();
        for (const gfx::Rect& r : inside) {
            // Testing the band's top is enough, because no hole starts or ends inside a band.
            if (r.y <= top && r.bottom() > top) covered.emplace_back(r.x, r.right());
        }
        std::sort(covered.begin(), covered.end());
        int x = 0;
        for (const auto& [from, to] : covered) {
            if (from > x) screen.fill_rect({x, top, from - x, height}, color);
            // x is the right end of what is dealt with so far. The max keeps it from moving back
            // when a hole lies within an earlier one: after 0 to 100, a hole from 20 to 50 leaves
            // x at 100.
            x = std::max(x, to);
        }
        if (x < whole.width) screen.fill_rect({x, top, whole.width - x, height}, color);
    }
}

}  // namespace

// Only a colour is rewritten, as in 255, 128, 0 to "#ff8000"; other values pass through as they
// are. The buffer's 8 bytes are the hash, six digits and the closing null.
StyleValue _css_color(const StyleValue& value) {
    if (const auto* color = std::get_if<gfx::Color>(&value)) {
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", color->r, color->g, color->b);
        return std::string(text);
    }
    return value;
}

// Starts from the roomy step and shrinks only when the lines do not fit. With medium 28 and small
// 20 the step is 48; ten lines need 480, so a room of 400 gives step 40 and size 26.
StudyLineFit fit_study_lines(int room, int line_count, const gamedata::ScreenSettings& s) {
    const int text_line = truncated(s.FONT_SIZE_MEDIUM, 1.6);
    StudyLineFit fit{text_line + 4, s.FONT_SIZE_MEDIUM};
    if (line_count > 0 && static_cast<long long>(fit.step) * line_count > room) {
        // Readable type comes before fitting: with small 20 the step stays at 25 or more, so
        // twenty lines in 400 get 25 each, not 20.
        fit.step = std::max(truncated(s.FONT_SIZE_SMALL, 1.25), room / std::max(1, line_count));
        fit.size = std::max(s.FONT_SIZE_SMALL, static_cast<int>(fit.step / 1.5));
    }
    return fit;
}

// Apart from the web flag only references are kept, so everything passed in must outlive the
// drawer.
FrameDrawer::FrameDrawer(gfx::Surface& screen, screens::UIRenderer& ui, const gamedata::ScreenSettings& settings,
                         const gamedata::LanguageManager& lang, bool web, QuestionFace& face, ImageCache& pictures,
                         std::vector<WebContentBlock>& blocks)
    : screen_(screen),
      ui_(ui),
      settings_(settings),
      lang_(lang),
      web_(web),
      face_(face),
      pictures_(pictures),
      blocks_(blocks) {}

void FrameDrawer::draw(const FrameView& view) {
    // Blocks are appended while drawing, so without this the last frame's texts would stay in the
    // list.
    blocks_.clear();
    ui_.staff_note = view.staff_note;
    if (shows_question(view.screen.state)) {
        fill_around(screen_, COLORS.BACKGROUND, gameplay_panel_bodies(view.play));
    } else {
        screen_.fill(COLORS.BACKGROUND);
    }
    switch (view.screen.state) {
        case GameState::menu:
            ui_.read_aloud = view.menu.read_aloud;
            _draw_menu(view.menu);
            break;
        case GameState::playing:
        case GameState::feedback:
            _draw_gameplay(view.play);
            // Drawn last so that the message lies over the finished play screen.
            if (view.play.feedback) ui_.draw_feedback(view.play.feedback->text, view.play.feedback->color);
            break;
        case GameState::level_complete:
            ui_.draw_level_complete(view.summary, false);
            if (view.level_back) _draw_back_button(*view.level_back, view.level_back_focused);
            break;
        case GameState::game_complete:
            ui_.checkup_finished = view.checkup_finished;
            ui_.draw_game_complete(view.summary);
            break;
        case GameState::license:
            // Capped at 1073741824 before the cast, so that a huge scroll value still fits an int.
            ui_.draw_license(static_cast<int>(std::min<long long>(view.license_scroll, 1 << 30)));
            break;
    }
}

void FrameDrawer::_draw_menu(const MenuView& menu) {
    const screens::ResidentsView residents_view(ui_);
    // An open residents page takes the place of the whole menu, so nothing of the menu is drawn
    // beneath it.
    if (menu.residents) {
        residents_view.draw(*menu.residents, menu.residents_focus);
        return;
    }
    ui_.draw_menu();
    if (!menu.desktop) return;
    residents_view.draw_menu_part(menu.player, menu.buttons, menu.continue_level.has_value(), menu.focus,
                                  menu.checkup_line);
}

void FrameDrawer::_draw_gameplay(const PlayView& play) {
    // Tested before the trial, because a view with a study screen carries no trial.
    if (play.study_screen) {
        _draw_study_screen(play, *play.study_screen);
        return;
    }
    if (!play.trial) return;
    const ChoiceTrial& trial = *play.trial;
    const LevelInfo& info = play.info;
    const bool has_picture = has_face(trial);
    // Asks with the same share of expression and size as _play_view did when it set face_unseen,
    // so the greyed answers match what the board shows. It is null while a picture cannot be had,
    // and the board then stays empty.
    const gfx::Surface* face =
        has_picture ? question_picture(trial, face_, pictures_, play.face_shown, face_size(play.board)) : nullptr;

    // Set on every frame before the bar is drawn, since the renderer keeps the value from one
    // frame to the next: the button's width plus 16, or 0 without a button.
    ui_.top_bar_right_room = play.back ? play.back->width + 16 : 0;
    const std::string question_line = lang_.get_text("question") + " " + std::to_string(info.question) + " / " +
                                      std::to_string(info.total_questions);
    // The study phase comes first: its prompt shows even while the face is still missing.
    const std::string center = play.study_phase   ? lang_.get_text("study_now")
                               : play.face_unseen ? std::string(gamedata::WAITING_FOR_FACE)
                                                  : lang_.get_text("pick_answer");
    if (play.checkup) {
        // A check-up shows no level and no score.
        ui_.draw_top_bar({lang_.get_text("checkup"), question_line}, center, screens::Lines{});
    } else {
        ui_.draw_top_bar({count_line(lang_.get_text("level"), info.level), question_line}, center,
                         screens::Lines{count_line(lang_.get_text("score"), info.score)});
    }
    // After the top bar, which would otherwise paint over the button that lies inside it.
    if (play.back) _draw_back_button(*play.back, play.back_focused);

    ui::draw_panel(screen_, play.board, COLORS.WHITE, COLORS.PANEL_BORDER, kBoardRadius);

    if (has_picture) {
        if (face) screen_.blit(*face, face->get_rect(gfx::Anchor::Center, play.board.center()));
    } else {
        _draw_center_text(play.prompt, trial.prompt, ui_.font_medium(), settings_.FONT_SIZE_MEDIUM, 800);
    }

    if (play.study_phase) {
        _draw_study_phase(play, trial);
        return;
    }
    _draw_answers(play, trial);
}

void FrameDrawer::_draw_answers(const PlayView& play, const ChoiceTrial& trial) {
    const gfx::Font& medium = ui_.font_medium();
    for (std::size_t i = 0; i < play.options.size(); ++i) {
        const gfx::Rect& rect = play.options[i];
        // A button beyond the trial's options gets an empty text. The conditional makes a
        // temporary string, which this reference keeps alive for the rest of the loop pass.
        const std::string& option = i < trial.options.size() ? trial.options[i] : std::string();
        // Waiting answers are greyed: they take no press until the face shows.
        ui::draw_panel(screen_, rect, play.face_unseen ? COLORS.PANEL : COLORS.WHITE, COLORS.PANEL_BORDER,
                       kOptionRadius, kOptionBorder);
        // A trial with option pictures shows no option texts at all: a button whose picture is
        // missing or does not load stays a bare panel. The picture's side leaves 8 pixels at each
        // end of the shorter side, so a button 126 high gets 110.
        if (!trial.option_images.empty()) {
            if (i < trial.option_images.size()) {
                const int side = std::min(rect.width, rect.height) - 16;
                if (const gfx::Surface* picture = pictures_.load(trial.option_images[i], side)) {
                    screen_.blit(*picture, picture->get_rect(gfx::Anchor::Center, rect.center()));
                }
            }
            continue;
        }
        if (!web_ && !option.empty()) {
            const gfx::Surface label = medium.render(option, COLORS.BLACK);
            if (label.valid()) screen_.blit(label, label.get_rect(gfx::Anchor::Center, rect.center()));
        }
        if (web_) {
            _add_web_content_block(rect, option, button_label_style(settings_, play.face_unseen));
        }
    }
    // This button lies on the board, so it has to come after the board's panel.
    if (play.read_again) _draw_read_again_button(*play.read_again);
    // A mistake teaches only when the player sees which answer was right.
    if (play.revealed && *play.revealed >= 0 && *play.revealed < static_cast<int>(play.options.size())) {
        // Drawn after all the panels, over the button's own thinner border, so that no later panel
        // covers it.
        gfx::draw_rounded_rect(screen_, COLORS.SUCCESS, play.options[static_cast<std::size_t>(*play.revealed)],
                               kRevealBorder, kOptionRadius);
    }
    if (play.focus && !play.options.empty()) {
        // Clamped while still an int, before the cast to an unsigned index: -1 becomes 0, and 7
        // with six answers becomes 5.
        const auto focus =
            static_cast<std::size_t>(std::clamp<int>(*play.focus, 0, static_cast<int>(play.options.size()) - 1));
        ui::draw_rect_focus(screen_, play.options[focus], COLORS.ACCENT);
    }
}

void FrameDrawer::_draw_back_button(const gfx::Rect& rect, bool focused) {
    ui::draw_button(screen_, rect, gamedata::BACK_TO_MENU, ui_.font_small(), COLORS.WHITE, COLORS.HEADER,
                    COLORS.BLACK);
    if (focused) ui::draw_rect_focus(screen_, rect, COLORS.ACCENT);
}

void FrameDrawer::_draw_read_again_button(const gfx::Rect& rect) {
    const std::string label = lang_.get_text("read_again");
    // The button is left blank in the browser, where the block below carries the words; otherwise
    // they would show twice. The view points into the local label, which must live until the call
    // returns.
    ui::draw_button(screen_, rect, web_ ? std::string_view() : std::string_view(label), ui_.font_medium(),
                    COLORS.SOFT_BLUE, COLORS.HEADER, COLORS.BLACK);
    _add_web_content_block(rect, label, button_label_style(settings_));
}

void FrameDrawer::_draw_study_phase(const PlayView& play, const ChoiceTrial& trial) {
    const gfx::Rect& board_rect = play.board;
    // Takes the place of the answers: with the board's bottom at 410 the panel starts at 436,
    // where _layout puts the first row.
    const gfx::Rect panel{board_rect.x, board_rect.bottom() + 26, board_rect.width,
                          truncated(settings_.FONT_SIZE_MEDIUM, 2.2)};
    ui::draw_panel(screen_, panel, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, 18);
    _draw_center_text(panel, trial.study_text, ui_.font_medium(), settings_.FONT_SIZE_MEDIUM, 800);
    const gfx::Rect hint{board_rect.x, panel.bottom() + 18, board_rect.width,
                         truncated(settings_.FONT_SIZE_SMALL, 1.8)};
    _draw_center_text(hint, lang_.get_text("study_continue"), ui_.font_small(), settings_.FONT_SIZE_SMALL, 700);
}

void FrameDrawer::_draw_study_screen(const PlayView& play, const StudyScreen& page) {
    const int text_line = truncated(settings_.FONT_SIZE_MEDIUM, 1.6);
    const int small_line = truncated(settings_.FONT_SIZE_SMALL, 1.8);

    ui_.top_bar_right_room = play.back ? play.back->width + 16 : 0;
    ui_.draw_top_bar({count_line(lang_.get_text("level"), play.info.level)}, lang_.get_text("study_now"),
                     screens::Lines{std::to_string(play.study_number) + " / " + std::to_string(play.study_count)});
    if (play.back) _draw_back_button(*play.back, false);

    // Taller than the question's board, as no answers follow: a screen 720 high gives 480. The 110
    // left below holds the hint.
    const gfx::Rect board{play.board.x, 130, play.board.width, settings_.SCREEN_HEIGHT - 130 - 110};
    ui::draw_panel(screen_, board, COLORS.WHITE, COLORS.PANEL_BORDER, 24);

    // A picture that does not load counts as none: it takes no room, and the lines are fitted as
    // if the page had only text.
    const gfx::Surface* picture = page.image.empty() ? nullptr : pictures_.load(page.image, 260);
    const int used = 52 + (page.title.empty() ? 0 : text_line) + (picture ? picture->height() + 14 : 0);
    const StudyLineFit fit = fit_study_lines(board.height - used, static_cast<int>(page.lines.size()), settings_);
    const gfx::Font& line_font = _font_of_size(fit.size);

    int y = board.y + 26;
    if (!page.title.empty()) {
        const gfx::Rect title{board.x + 24, y, board.width - 48, text_line};
        _draw_center_text(title, page.title, ui_.font_medium(), settings_.FONT_SIZE_MEDIUM);
        y = title.bottom() + 10;
    }
    if (picture) {
        const gfx::Rect placed = picture->get_rect(gfx::Anchor::MidTop, {board.centerx(), y});
        screen_.blit(*picture, placed);
        y = placed.bottom() + 14;
    }
    // Each line gets a box exactly one step high, starting where the title and picture left y.
    for (const std::string& line : page.lines) {
        _draw_center_text({board.x + 30, y, board.width - 60, fit.step}, line, line_font, fit.size);
        y += fit.step;
    }
    const gfx::Rect hint{board.x, board.bottom() + 16, board.width, small_line};
    _draw_center_text(hint, lang_.get_text("study_continue"), ui_.font_small(), settings_.FONT_SIZE_SMALL, 700);
}

// The font serves only the desktop's drawing, while the size and weight serve only the page's
// block.
void FrameDrawer::_draw_center_text(const gfx::Rect& rect, const std::string& text, const gfx::Font& font,
                                    int font_size, int weight) {
    if (!web_) {
        ui::draw_wrapped_text(screen_, text, font, COLORS.BLACK, rect);
        return;
    }
    _add_web_content_block(rect, text,
                           {{"fontSize", static_cast<long long>(font_size)},
                            {"fontWeight", static_cast<long long>(weight)},
                            {"color", COLORS.BLACK},
                            {"paddingX", 16LL},
                            {"paddingY", 10LL},
                            {"lineHeight", 1.25}});
}

void FrameDrawer::_add_web_content_block(const gfx::Rect& rect, const std::string& text,
                                         std::vector<StyleEntry> style) {
    // Callers need not ask which platform they are on: this does nothing on the desktop or for an
    // empty text.
    if (!web_ || text.empty()) return;
    for (StyleEntry& entry : style) {
        // Only these three keys are converted, so a colour stored under another key would reach
        // the page as a gfx::Color.
        if (entry.first == "color" || entry.first == "bgColor" || entry.first == "borderColor") {
            entry.second = _css_color(entry.second);
        }
    }
    blocks_.push_back({rect.x, rect.y, rect.width, rect.height, text, std::move(style)});
}

const gfx::Font& FrameDrawer::_font_of_size(int size) {
    // Each size is loaded once, at the scale the screen has then. A map keeps its entries in place
    // when others are added, so a returned reference stays good while further sizes are loaded.
    auto it = fonts_by_size_.find(size);
    if (it == fonts_by_size_.end()) {
        it = fonts_by_size_.emplace(size, platform::load_ui_font_scaled(size, screen_.scale())).first;
    }
    return it->second;
}

}  // namespace engine
