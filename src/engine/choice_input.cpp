/*
 * Drains the window's events once per call and sends each by its kind: keys by the current state,
 * left clicks and finger touches through one path of screen positions, and typed text to the
 * residents screen. Handlers change the state or call the game moves that start, answer, advance
 * or leave, while a focus index shared with those moves marks the choice the keyboard would take.
 * A press that changes the screen starts a short pause in which further presses are dropped. The
 * pause is timed again when the next frame is shown, so the frame loop has to report that frame.
 */
#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/choice_engine.h"
#include "engine/spoken_texts.h"
#include "gamedata/fixed_texts.h"
#include "gfx/keys.h"
#include "ui/focus.h"

// Input: the window's events turned into the game's keys and presses, and the
// pause that keeps a double click from answering the screen after.
namespace engine {

namespace {

using gamedata::GAME_STATES;

bool is_arrow(int key) {
    return key == gfx::keys::LEFT || key == gfx::keys::RIGHT || key == gfx::keys::UP || key == gfx::keys::DOWN;
}

// Tab counts along with the arrows, though the handlers treat them differently: Tab steps through
// a cycle, arrows go by where the rectangles lie.
bool moves_focus(int key) { return is_arrow(key) || key == gfx::keys::TAB; }

// The place after current in a cycle of count places.
int next_place(int current, int count) { return count <= 0 ? 0 : (std::max(current, -1) + 1) % count; }

}  // namespace

// Returns false only on Quit, and events left in that batch are then not handled. The session is
// closed first as stopped; with none active that call does nothing.
bool ChoiceGame::handle_events() {
    for (const gfx::Event& event : window_->get_events()) {
        _note_input_kind(event);
        switch (event.type) {
            case gfx::EventType::Quit:
                _finish_session("stopped");
                return false;
            case gfx::EventType::KeyDown:
                _key_pressed(event.key);
                break;
            case gfx::EventType::MouseButtonDown:
                // Only button 1 goes on into the touch path; other buttons are ignored.
                if (event.button != 1) break;
                [[fallthrough]];
            case gfx::EventType::FingerDown:
                if (auto pos = platform::get_touch_pos(event, {screen.width(), screen.height()}, web, canvas_metrics_)) {
                    // The pause is tested first, so a dropped press neither acts nor lengthens the
                    // pause. Only a press reported as a screen change starts a new one.
                    if (!_is_second_press() && _pointer_pressed(*pos)) _note_screen_change();
                }
                break;
            case gfx::EventType::MouseWheel:
                if (state == GAME_STATES.LICENSE) {
                    // The offset stops at the top: from 2, a wheel_y of 3 gives 0, while a wheel_y
                    // of -1 gives 3.
                    license_scroll_offset = std::max(0LL, license_scroll_offset - event.wheel_y);
                }
                break;
            case gfx::EventType::TextInput:
                residents_screen.text_typed(event.text);
                break;
            case gfx::EventType::TextEditing:
                residents_screen.text_composing(event.text);
                break;
            case gfx::EventType::Other:
                break;
        }
        // Runs after each event, not once per batch, since any of them may have changed whether
        // the residents screen wants text.
        _sync_text_input();
    }
    return true;
}

// Calls the window only when the wish differs from text_input_on_, so start and stop alternate.
// The field's rectangle is handed over at the start only.
void ChoiceGame::_sync_text_input() {
    const bool wanted = residents_screen.wants_text();
    if (wanted == text_input_on_) return;
    text_input_on_ = wanted;
    if (wanted) window_->start_text_input(residents_screen.scene().field);
    else window_->stop_text_input();
}

// The ring appears with the keys that move or activate the focus and goes with a left click or
// touch. Other keys and buttons leave it as it is.
void ChoiceGame::_note_input_kind(const gfx::Event& event) {
    if (event.type == gfx::EventType::KeyDown) {
        if (moves_focus(event.key) || event.key == gfx::keys::SPACE || event.key == gfx::keys::RETURN) {
            focus_ring_visible = true;
        }
    } else if ((event.type == gfx::EventType::MouseButtonDown && event.button == 1) ||
               event.type == gfx::EventType::FingerDown) {
        focus_ring_visible = false;
    }
}

void ChoiceGame::_key_pressed(int key) {
    const bool go_on = key == gfx::keys::SPACE || key == gfx::keys::RETURN;
    if (state == GAME_STATES.MENU) {
        // An open residents screen takes every key, so a letter typed there does not also set off
        // a menu shortcut.
        if (residents_screen.is_open()) {
            residents_screen.key(key);
            return;
        }
        _menu_key(key);
        if (key == gfx::keys::I) state = GAME_STATES.LICENSE;
        if (key == gfx::keys::C) _continue_game();
        if (key == gfx::keys::K) _start_checkup();
        // The page has a chooser of its own.
        if (key == gfx::keys::P && !web) residents_screen.open();
        // In the browser the page's own switch does this.
        if (key == gfx::keys::S && !web) _toggle_read_aloud();
    } else if (state == GAME_STATES.PLAYING) {
        // Tested before the study steps, so Escape leaves from those as well.
        if (key == gfx::keys::ESCAPE) {
            _leave_to_menu();
        } else if (level_study_active()) {
            // One press moves one step: first the level's study screens, then the question's own
            // study text, and only then can a key answer.
            if (go_on) _advance_study();
        } else if (study_phase) {
            if (go_on) study_phase = false;
        } else if (go_on && _has_back_buttons() && keyboard_focus_index == static_cast<int>(option_rects.size())) {
            // The back button's index follows the answers: with 4 of them, 0 to 3 are answers and
            // 4 is the way back. This must come before _handle_choice, which ignores an index past
            // the answers.
            _leave_to_menu();
        } else if (go_on) {
            _handle_choice(keyboard_focus_index);
        } else if (moves_focus(key)) {
            _play_focus_key(key);
        } else if (key == gfx::keys::R) {
            _read_question_again();
        }
    } else if (state == GAME_STATES.FEEDBACK) {
        // No other key acts while the answer's message is up, so a repeated Return cannot skip it.
        if (key == gfx::keys::ESCAPE) _leave_to_menu();
    } else if (state == GAME_STATES.LEVEL_COMPLETE) {
        if (go_on && _has_back_buttons() && keyboard_focus_index == 1) {
            _leave_to_menu();
        } else if (go_on) {
            _go_next_level();
        } else if (moves_focus(key)) {
            _level_complete_focus_key(key);
        }
    } else if (state == GAME_STATES.GAME_COMPLETE) {
        if (go_on) state = GAME_STATES.MENU;
    } else if (state == GAME_STATES.LICENSE) {
        if (key == gfx::keys::ESCAPE) state = GAME_STATES.MENU;
    }
}

void ChoiceGame::_menu_key(int key) {
    const bool go_on = key == gfx::keys::SPACE || key == gfx::keys::RETURN;
    if (web) {
        if (go_on) _start_new_game();
        return;
    }
    const std::vector<screens::ResidentButton> buttons =
        screens::menu_buttons(settings, language_manager, residents.continue_level(), _checkup_offered());
    // The list is built afresh for each key and can be shorter than before: an index of 3 with 3
    // buttons left goes back to 0.
    if (menu_focus_index >= buttons.size()) menu_focus_index = 0;
    if (go_on) {
        _menu_activate(buttons[menu_focus_index].action);
    } else if (moves_focus(key)) {
        if (key == gfx::keys::TAB) {
            menu_focus_index = static_cast<std::size_t>(
                next_place(static_cast<int>(menu_focus_index), static_cast<int>(buttons.size())));
        } else {
            std::vector<gfx::Rect> rects;
            for (const screens::ResidentButton& button : buttons) rects.push_back(button.rect);
            menu_focus_index =
                static_cast<std::size_t>(ui::move_rect_focus(rects, static_cast<int>(menu_focus_index), key));
        }
        read_aloud.say(buttons[menu_focus_index].label);
    }
}

void ChoiceGame::_menu_activate(screens::ResidentAction action) {
    // The menu opens again on its start button.
    menu_focus_index = 0;
    if (action == screens::ResidentAction::choose_player) residents_screen.open();
    if (action == screens::ResidentAction::continue_game) _continue_game();
    if (action == screens::ResidentAction::start_game) _start_new_game();
    if (action == screens::ResidentAction::checkup) _start_checkup();
}

void ChoiceGame::_play_focus_key(int key) {
    const int answers = static_cast<int>(option_rects.size());
    // -1 stands for no back button, which also keeps it out of the Tab cycle.
    const int back = _has_back_buttons() ? answers : -1;
    if (key == gfx::keys::TAB) {
        // With 4 answers and a back button the cycle has 5 places: 3 goes to 4, then to 0. Without
        // the button 3 goes straight to 0.
        keyboard_focus_index = next_place(keyboard_focus_index, answers + (back >= 0 ? 1 : 0));
    } else {
        // The arrows stay among the answers: one pressed by chance must not
        // bring the way out within a key's reach.
        keyboard_focus_index = ui::move_rect_focus(option_rects, keyboard_focus_index, key);
    }
    if (keyboard_focus_index == back) {
        read_aloud.say(std::string(gamedata::BACK_TO_MENU));
    } else if (const ChoiceTrial* trial = level_manager->get_current_trial()) {
        read_aloud.say(spoken_option(*trial, keyboard_focus_index, language_manager));
    }
}

void ChoiceGame::_level_complete_focus_key(int /*key*/) {
    if (!_has_back_buttons()) return;
    // With just two places, Tab and every arrow simply swap them, whatever the direction.
    keyboard_focus_index = keyboard_focus_index == 1 ? 0 : 1;
    read_aloud.say(keyboard_focus_index == 1 ? std::string(gamedata::BACK_TO_MENU)
                                              : language_manager.get_text("next_level"));
}

// Returns true when the press counts as a screen change, which makes handle_events start the
// pause.
bool ChoiceGame::_pointer_pressed(gfx::Point pointer_pos) {
    // The back buttons come first, because on study screens and after a level a press anywhere
    // else means going on.
    const bool on_back = _has_back_buttons() &&
                         (((state == GAME_STATES.PLAYING || state == GAME_STATES.FEEDBACK) &&
                           back_rect.contains(pointer_pos)) ||
                          (state == GAME_STATES.LEVEL_COMPLETE && level_back_rect.contains(pointer_pos)));
    if (on_back) {
        _leave_to_menu();
        return true;
    }
    if (state == GAME_STATES.MENU) {
        if (residents_screen.is_open()) return residents_screen.press(pointer_pos);
        _menu_pressed(pointer_pos);
    } else if (state == GAME_STATES.PLAYING) {
        if (level_study_active()) {
            _advance_study();
        } else if (study_phase) {
            study_phase = false;
        } else {
            if (read_aloud.on() && read_again_rect.contains(pointer_pos)) {
                _read_question_again();
                // The question stays on screen, so no pause is started and an answer may be
                // pressed right after.
                return false;
            }
            for (std::size_t i = 0; i < option_rects.size(); ++i) {
                if (option_rects[i].contains(pointer_pos)) {
                    _handle_choice(static_cast<int>(i));
                    return true;
                }
            }
            return false;
        }
    } else if (state == GAME_STATES.LEVEL_COMPLETE) {
        _go_next_level();
    } else if (state == GAME_STATES.GAME_COMPLETE || state == GAME_STATES.LICENSE) {
        state = GAME_STATES.MENU;
    } else {
        return false;
    }
    return true;
}

void ChoiceGame::_menu_pressed(gfx::Point pointer_pos) {
    if (!web) {
        for (const screens::ResidentButton& button :
             screens::menu_buttons(settings, language_manager, residents.continue_level(), _checkup_offered())) {
            if (!button.rect.contains(pointer_pos)) continue;
            _menu_activate(button.action);
            return;
        }
    }
    // Reached in the browser, and elsewhere by a press outside every button: both start a new
    // game.
    _start_new_game();
}

void ChoiceGame::_note_screen_change() {
    screen_changed_at_ = steady_clock_();
    screen_change_unshown_ = true;
}

// The flag is cleared as it is read, so only the first frame after a change resets the time.
void ChoiceGame::_note_frame_shown() {
    // The pause counts from when the new screen is up: a slow frame (a
    // picture loaded for the first time) must not let the second half of a
    // double click through.
    if (std::exchange(screen_change_unshown_, false)) screen_changed_at_ = steady_clock_();
}

bool ChoiceGame::_is_second_press() const {
    if (!screen_changed_at_) return false;
    const double since = steady_clock_() - *screen_changed_at_;
    // The pause covers 0 up to, but not including, DOUBLE_PRESS_MS. A negative difference does not
    // block the press.
    return since >= 0.0 && since < DOUBLE_PRESS_MS;
}

}  // namespace engine
