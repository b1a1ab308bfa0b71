/*
 * Paints one whole frame of the game from its current state. render() empties the web text list,
 * lays the background, then hands over to the menu, play, summary or guide drawing; draw() does
 * the same and then presents the result. Panels, pictures and outlines go onto the screen surface
 * in both builds, while wrapped texts and answer labels are drawn there only on the desktop: in
 * the browser they are gathered as content blocks with a style. On the play screen the background
 * skips the panel middles, so the helpers that list those must agree with what _draw_gameplay
 * paints.
 */
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/choice_engine.h"
#include "engine/face_source.h"
#include "gamedata/fixed_texts.h"
#include "platform/fonts.h"
#include "ui/focus.h"
#include "ui/widgets.h"

namespace engine {

namespace {

using gamedata::COLORS;
using gamedata::GAME_STATES;

// The play screen's white panels; the background is not filled beneath their straight middle part.
constexpr int kBoardRadius = 24;
// Shared by the panel drawing and by gameplay_panel_bodies. If the drawn corners were rounder than
// the radius given there, unfilled pixels would show at the corners.
constexpr int kOptionRadius = 18;
constexpr int kOptionBorder = 3;
// The right answer's outline after a wrong answer: twice the buttons' own border.
constexpr int kRevealBorder = 2 * kOptionBorder;

// Cuts the fraction off rather than rounding: truncated(21, 1.25) is 26.25, so 26.
int truncated(int size, double factor) { return static_cast<int>(size * factor); }

// The page's style for a button's label: the answers' and "다시 듣기";
// greyed while the answers wait for their face.
std::vector<StyleEntry> button_label_style(const gamedata::ScreenSettings& settings, bool waiting = false) {
    // Whole numbers are written as long long so that they share one type among the style values,
    // while lineHeight stays a double. The colour is still a gfx::Color here;
    // _add_web_content_block turns it into text.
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
    // The radius is held to half the shorter side, so the body's height cannot go negative for a
    // rectangle of real size. With radius 24, a 200 high panel gives a body of 152 starting 24
    // down; a 30 high one gives r = 15 and an empty body, which fill_around skips.
    const int r = std::clamp(radius, 0, std::max(std::min(rect.width, rect.height) / 2, 0));
    return {rect.x, rect.y + r, rect.width, rect.height - 2 * r};
}

// What _draw_gameplay paints over whole: the board, and each answer's panel once the answers show.
std::vector<gfx::Rect> gameplay_panel_bodies(const ChoiceGame& game) {
    std::vector<gfx::Rect> bodies;
    // The same two early exits as in _draw_gameplay. A body listed here but not painted there
    // would keep the previous frame's pixels, because the background leaves it out.
    if (game.level_study_active() || game.level_manager->get_current_trial() == nullptr) return bodies;
    bodies.push_back(panel_body(game.board_rect, kBoardRadius));
    if (!game.study_phase) {
        // During the study phase _draw_gameplay returns before the answer loop, so the answers'
        // places must get the background like the rest.
        for (const gfx::Rect& rect : game.option_rects) bodies.push_back(panel_body(rect, kOptionRadius));
    }
    return bodies;
}

// Fills the screen except the holes, which the frame paints over whole
// afterwards: each pixel is then written once rather than twice.
void fill_around(gfx::Surface& screen, gfx::Color color, const std::vector<gfx::Rect>& holes) {
    const gfx::Rect whole{0, 0, screen.width(), screen.height()};
    std::vector<gfx::Rect> inside;
    // The screen is cut into horizontal bands at every top and bottom edge of a hole, so within
    // one band each hole spans either the full height or nothing. A 100 high screen with a hole
    // from 10 to 40 gives the edges 0, 10, 40, 100 and so three bands.
    std::vector<int> edges{0, whole.height};
    for (const gfx::Rect& hole : holes) {
        // Clipping first keeps every edge within the screen and drops holes that lie outside it or
        // have no area.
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
    // Holes side by side share their edges; without this, equal neighbours would make bands of
    // zero height.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<int, int>> covered;
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        const int top = edges[band];
        const int height = edges[band + 1] - top;
        covered.clear();
        for (const gfx::Rect& r : inside) {
            // Testing the band's top is enough, since no hole starts or ends inside a band.
            if (r.y <= top && r.bottom() > top) covered.emplace_back(r.x, r.right());
        }
        std::sort(covered.begin(), covered.end());
        // x is how far the band is dealt with, from the left. On a 100 wide screen with holes 10
        // to 40 and 60 to 90, the fills are 0 to 10, 40 to 60 and 90 to 100.
        int x = 0;
        for (const auto& [from, to] : covered) {
            if (from > x) screen.fill_rect({x, top, from - x, height}, color);
            // The larger of the two, because a hole may overlap an earlier one or lie within it; x
            // must not move back, or part of a hole would be filled.
            x = std::max(x, to);
        }
        if (x < whole.width) screen.fill_rect({x, top, whole.width - x, height}, color);
    }
}

}  // namespace

StyleValue _css_color(const StyleValue& value) {
    if (const auto* color = std::get_if<gfx::Color>(&value)) {
        // Room for the hash sign, six hex digits and the closing null: 255, 128, 0 becomes
        // #ff8000. Values that are not colours are returned as they came.
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", color->r, color->g, color->b);
        return std::string(text);
    }
    return value;
}

StudyLineFit fit_study_lines(int room, int line_count, const gamedata::ScreenSettings& s) {
    // With a medium size of 30 and a small size of 20, lines start at a step of 52 and size 30.
    // Eight lines need 416; in a room of 300 the step becomes 300 / 8 = 37 and the size 37 / 1.5,
    // cut to 24.
    const int text_line = truncated(s.FONT_SIZE_MEDIUM, 1.6);
    StudyLineFit fit{text_line + 4, s.FONT_SIZE_MEDIUM};
    // The product is taken in long long so that a large line count cannot overflow an int. With no
    // lines the normal fit is kept.
    if (line_count > 0 && static_cast<long long>(fit.step) * line_count > room) {
        // The small size sets a floor for both step and size, and the floor wins over the room: at
        // small size 20 the step stays at 25 or more, however many lines there are.
        fit.step = std::max(truncated(s.FONT_SIZE_SMALL, 1.25), room / std::max(1, line_count));
        fit.size = std::max(s.FONT_SIZE_SMALL, static_cast<int>(fit.step / 1.5));
    }
    return fit;
}

void ChoiceGame::draw() {
    render();
    window_->flip();
}

void ChoiceGame::render() {
    // Must come before any drawing: the blocks are appended as the frame is drawn, so without this
    // the last frame's texts would remain beside the new ones.
    _reset_web_content_blocks();
    const bool playing = state == GAME_STATES.PLAYING || state == GAME_STATES.FEEDBACK;
    if (playing) {
        // Only the play states may leave holes, since only _draw_gameplay paints them over; every
        // other screen gets a full fill.
        fill_around(screen, COLORS.BACKGROUND, gameplay_panel_bodies(*this));
    } else {
        screen.fill(COLORS.BACKGROUND);
    }
    if (state == GAME_STATES.MENU) {
        ui_renderer->read_aloud = read_aloud.state();
        _draw_menu();
    } else if (playing) {
        _draw_gameplay();
        // Drawn after the play screen so that the message lies on top of it.
        if (feedback_timer > 0) ui_renderer->draw_feedback(feedback_text, feedback_color);
    } else if (state == GAME_STATES.LEVEL_COMPLETE) {
        ui_renderer->draw_level_complete(summary_lines, false);
        // On this screen focus index 1 stands for the way back, so only then does the button get
        // the ring.
        if (_has_back_buttons()) _draw_back_button(level_back_rect, focus_ring_visible && keyboard_focus_index == 1);
    } else if (state == GAME_STATES.GAME_COMPLETE) {
        ui_renderer->checkup_finished = checkup_finished;
        if (checkup_finished) {
            ui_renderer->draw_game_complete({language_manager.get_text("checkup_done")});
        } else {
            ui_renderer->draw_game_complete({std::string(gamedata::GAME_SCORE_LABEL) + " " + std::to_string(total_score) +
                                             " / " + std::to_string(total_trials)});
        }
    } else if (state == GAME_STATES.LICENSE) {
        // The offset is a long long and is capped at 1073741824 before the cast, so a huge scroll
        // cannot wrap round in an int.
        ui_renderer->draw_license(static_cast<int>(std::min<long long>(license_scroll_offset, 1 << 30)));
    }
}

void ChoiceGame::_draw_menu() {
    // The page shows its own menu and chooser: the residents' parts are the desktop's.
    const screens::ResidentsView residents_view(*ui_renderer);
    // An open residents' page takes the place of the whole menu, hence the return before
    // draw_menu.
    if (residents_screen.is_open() && !web) {
        const std::optional<std::size_t> focus = residents_screen.focus();
        residents_view.draw(residents_screen.scene(), focus_ring_visible ? focus : std::nullopt);
        return;
    }
    ui_renderer->draw_menu();
    if (web) return;
    const std::optional<int> level = residents.continue_level();
    // Asked once and used for both the button and the line about the last check-up, so the two
    // appear together or not at all.
    const bool checkup = _checkup_offered();
    residents_view.draw_menu_part(residents.current(),
                                  screens::menu_buttons(settings, language_manager, level, checkup), level.has_value(),
                                  focus_ring_visible ? std::optional(menu_focus_index) : std::nullopt,
                                  checkup ? std::optional<std::string>(_last_checkup_line()) : std::nullopt);
}

void ChoiceGame::_draw_gameplay() {
    if (level_study_active()) {
        _draw_study_screen();
        return;
    }
    const ChoiceTrial* trial = level_manager->get_current_trial();
    if (!trial) return;
    const LevelInfo info = level_manager->get_level_info();
    const bool has_picture = has_face(*trial);
    // face stays null both for a question without a picture and for one whose picture cannot be
    // had yet; question_unseen below is true only for the second.
    const gfx::Surface* face = has_picture ? question_picture(*trial, question_face, *pictures_, _face_shown(),
                                                              face_size(board_rect))
                                           : nullptr;
    // Set before anything that depends on it is drawn: the top bar's text, the greyed answers and
    // the focus ring all follow it within this frame.
    question_unseen = has_picture && !face;

    // Set before draw_top_bar, to keep the back button's width and a gap of 16 free at the right;
    // 0 where there is no such button.
    ui_renderer->top_bar_right_room = _has_back_buttons() ? back_rect.width + 16 : 0;
    const std::string question_line = language_manager.get_text("question") + " " + std::to_string(info.question) +
                                      " / " + std::to_string(info.total_questions);
    const std::string center = study_phase      ? language_manager.get_text("study_now")
                               : question_unseen ? std::string(gamedata::WAITING_FOR_FACE)
                                                 : language_manager.get_text("pick_answer");
    if (checkup_running) {
        // A check-up shows no level and no score.
        ui_renderer->draw_top_bar({language_manager.get_text("checkup"), question_line}, center, screens::Lines{});
    } else {
        ui_renderer->draw_top_bar({count_line(language_manager.get_text("level"), info.level), question_line}, center,
                                  screens::Lines{count_line(language_manager.get_text("score"), info.score)});
    }
    // The back button comes one place after the last answer: with four answers, 0 to 3 are the
    // answers and 4 is the button.
    const bool back_focused = focus_ring_visible && keyboard_focus_index == static_cast<int>(option_rects.size());
    if (_has_back_buttons()) _draw_back_button(back_rect, back_focused);

    ui::draw_panel(screen, board_rect, COLORS.WHITE, COLORS.PANEL_BORDER, kBoardRadius);

    const gfx::Font& medium = ui_renderer->font_medium();
    if (has_picture) {
        // Blitted after the board's panel, which would otherwise cover it. Without a face the
        // board stays blank.
        if (face) screen.blit(*face, face->get_rect(gfx::Anchor::Center, board_rect.center()));
    } else {
        _draw_center_text(prompt_rect, trial->prompt, medium, settings.FONT_SIZE_MEDIUM, 800);
    }

    if (study_phase) {
        _draw_study_phase(*trial);
        return;
    }

    for (std::size_t i = 0; i < option_rects.size(); ++i) {
        const gfx::Rect& rect = option_rects[i];
        // A question may have fewer texts than there are buttons; the rest get an empty string,
        // which draws no label and adds no block.
        const std::string& option = i < trial->options.size() ? trial->options[i] : std::string();
        // Waiting answers are greyed: they take no press until the face shows.
        ui::draw_panel(screen, rect, question_unseen ? COLORS.PANEL : COLORS.WHITE, COLORS.PANEL_BORDER, kOptionRadius,
                       kOptionBorder);
        // A question with answer pictures shows no answer texts at all: a button whose picture is
        // absent or does not load stays an empty panel.
        if (!trial->option_images.empty()) {
            if (i < trial->option_images.size()) {
                // Leaves 8 on each side along the shorter edge: a 200 by 120 button asks for a
                // picture of side 104.
                const int side = std::min(rect.width, rect.height) - 16;
                if (const gfx::Surface* picture = pictures_->load(trial->option_images[i], side)) {
                    screen.blit(*picture, picture->get_rect(gfx::Anchor::Center, rect.center()));
                }
            }
            continue;
        }
        if (!web && !option.empty()) {
            const gfx::Surface label = medium.render(option, COLORS.BLACK);
            if (label.valid()) screen.blit(label, label.get_rect(gfx::Anchor::Center, rect.center()));
        }
        if (web) {
            _add_web_content_block(rect, option, button_label_style(settings, question_unseen));
        }
    }
    if (read_aloud.on()) _draw_read_again_button();
    // A mistake teaches only when the player sees which answer was right.
    if (state == GAME_STATES.FEEDBACK && revealed_option_index && *revealed_option_index >= 0 &&
        *revealed_option_index < static_cast<int>(option_rects.size())) {
        // Drawn after all the panels, whose own fill and border would hide it. The index is
        // checked against both ends before the cast, as a negative one would turn into a huge
        // position.
        gfx::draw_rounded_rect(screen, COLORS.SUCCESS, option_rects[static_cast<std::size_t>(*revealed_option_index)],
                               kRevealBorder, kOptionRadius);
    }
    if (focus_ring_visible && !question_unseen && !option_rects.empty() && !back_focused) {
        // The clamp needs at least one answer, which the condition above ensures: with none, its
        // upper bound would be -1, below the lower one.
        const auto focus = static_cast<std::size_t>(std::clamp<int>(keyboard_focus_index, 0,
                                                                    static_cast<int>(option_rects.size()) - 1));
        ui::draw_rect_focus(screen, option_rects[focus], COLORS.ACCENT);
    }
}

void ChoiceGame::_draw_back_button(const gfx::Rect& rect, bool focused) {
    ui::draw_button(screen, rect, gamedata::BACK_TO_MENU, ui_renderer->font_small(), COLORS.WHITE, COLORS.HEADER,
                    COLORS.BLACK);
    if (focused) ui::draw_rect_focus(screen, rect, COLORS.ACCENT);
}

void ChoiceGame::_draw_read_again_button() {
    const std::string label = language_manager.get_text("read_again");
    // In the browser the button is painted without its words, which go out as a content block
    // instead; on the desktop the block call below does nothing. The style is never the waiting
    // one, so this label stays black while the answers are grey.
    ui::draw_button(screen, read_again_rect, web ? std::string_view() : std::string_view(label),
                    ui_renderer->font_medium(), COLORS.SOFT_BLUE, COLORS.HEADER, COLORS.BLACK);
    _add_web_content_block(read_again_rect, label, button_label_style(settings));
}

void ChoiceGame::_draw_study_phase(const ChoiceTrial& trial) {
    // Placed from the board downwards, 26 below it, with the hint 18 below this panel. The answers
    // are not drawn in this phase.
    const gfx::Rect panel{board_rect.x, board_rect.bottom() + 26, board_rect.width,
                          truncated(settings.FONT_SIZE_MEDIUM, 2.2)};
    ui::draw_panel(screen, panel, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, 18);
    _draw_center_text(panel, trial.study_text, ui_renderer->font_medium(), settings.FONT_SIZE_MEDIUM, 800);
    const gfx::Rect hint{board_rect.x, panel.bottom() + 18, board_rect.width, truncated(settings.FONT_SIZE_SMALL, 1.8)};
    _draw_center_text(hint, language_manager.get_text("study_continue"), ui_renderer->font_small(),
                      settings.FONT_SIZE_SMALL, 700);
}

void ChoiceGame::_draw_study_screen() {
    // Needs study_index to be within study_screens; _draw_gameplay calls this only while
    // level_study_active() holds.
    const StudyScreen& page = study_screens[study_index];
    const LevelInfo info = level_manager->get_level_info();
    const int text_line = truncated(settings.FONT_SIZE_MEDIUM, 1.6);
    const int small_line = truncated(settings.FONT_SIZE_SMALL, 1.8);

    ui_renderer->top_bar_right_room = _has_back_buttons() ? back_rect.width + 16 : 0;
    ui_renderer->draw_top_bar({count_line(language_manager.get_text("level"), info.level)},
                              language_manager.get_text("study_now"),
                              screens::Lines{std::to_string(study_index + 1) + " / " + std::to_string(study_screens.size())});
    if (_has_back_buttons()) _draw_back_button(back_rect, false);

    // Starts 130 down and leaves 110 beneath for the hint: a 900 high screen gives a board 660
    // high, ending at 790, with the hint from 806.
    const gfx::Rect board{board_rect.x, 130, board_rect.width, settings.SCREEN_HEIGHT - 130 - 110};
    ui::draw_panel(screen, board, COLORS.WHITE, COLORS.PANEL_BORDER, 24);

    const gfx::Surface* picture = page.image.empty() ? nullptr : pictures_->load(page.image, 260);
    // What is taken off the board before the lines are fitted. A title line of 48 and a picture
    // 260 high give 52 + 48 + 274 = 374, so a 660 high board has 286 for the lines. A picture that
    // is absent or fails to load counts as nothing, and the lines get its room.
    const int used = 52 + (page.title.empty() ? 0 : text_line) + (picture ? picture->height() + 14 : 0);
    const StudyLineFit fit = fit_study_lines(board.height - used, static_cast<int>(page.lines.size()), settings);
    const gfx::Font& line_font = _font_of_size(fit.size);

    int y = board.y + 26;
    if (!page.title.empty()) {
        const gfx::Rect title{board.x + 24, y, board.width - 48, text_line};
        _draw_center_text(title, page.title, ui_renderer->font_medium(), settings.FONT_SIZE_MEDIUM);
        y = title.bottom() + 10;
    }
    if (picture) {
        const gfx::Rect placed = picture->get_rect(gfx::Anchor::MidTop, {board.centerx(), y});
        screen.blit(*picture, placed);
        y = placed.bottom() + 14;
    }
    for (const std::string& line : page.lines) {
        // Each line has a box exactly one step high. The font and fit.size go together, since the
        // desktop uses the one and the browser the other.
        _draw_center_text({board.x + 30, y, board.width - 60, fit.step}, line, line_font, fit.size);
        y += fit.step;
    }
    const gfx::Rect hint{board.x, board.bottom() + 16, board.width, small_line};
    _draw_center_text(hint, language_manager.get_text("study_continue"), ui_renderer->font_small(),
                      settings.FONT_SIZE_SMALL, 700);
}

void ChoiceGame::_draw_center_text(const gfx::Rect& rect, const std::string& text, const gfx::Font& font,
                                   int font_size, int weight) {
    // The desktop takes the look from font and ignores font_size and weight; the browser does the
    // reverse. Callers must therefore pass values that match, or the two builds will differ.
    if (!web) {
        ui::draw_wrapped_text(screen, text, font, COLORS.BLACK, rect);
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

void ChoiceGame::_add_web_content_block(const gfx::Rect& rect, const std::string& text, std::vector<StyleEntry> style) {
    // Lets callers add a block without asking which build runs; an empty text leaves no block
    // behind.
    if (!web || text.empty()) return;
    for (StyleEntry& entry : style) {
        // Only these three keys are converted. A colour stored under another key would reach the
        // page as a gfx::Color, so a new colour key has to be added here.
        if (entry.first == "color" || entry.first == "bgColor" || entry.first == "borderColor") {
            entry.second = _css_color(entry.second);
        }
    }
    _web_content_blocks.push_back({rect.x, rect.y, rect.width, rect.height, text, std::move(style)});
}

const gfx::Font& ChoiceGame::_font_of_size(int size) {
    // Each size is loaded once, on first use, and kept. The key is the size alone, so a font keeps
    // the screen scale it was loaded at.
    auto it = fonts_by_size_.find(size);
    if (it == fonts_by_size_.end()) {
        it = fonts_by_size_.emplace(size, platform::load_ui_font_scaled(size, screen.scale())).first;
    }
    return it->second;
}

}  // namespace engine
