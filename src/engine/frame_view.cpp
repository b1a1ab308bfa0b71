#include <string>

#include "content/fixed_texts.h"
#include "engine/choice_engine.h"
#include "engine/face_source.h"

// The frame's view built from the game: what the drawer will show, and the
// screen that reading aloud goes by.
namespace engine {

ScreenKey ChoiceGame::_screen_key() const {
    const LevelInfo info = level_manager->get_level_info();
    return {state_, info.level, info.question, total_trials, study_index, study_phase};
}

FrameView ChoiceGame::_frame_view() {
    FrameView view;
    view.screen = _screen_key();
    view.staff_note = staff_note_;
    switch (state_) {
        case GameState::menu:
            view.menu = _menu_view();
            break;
        case GameState::playing:
        case GameState::feedback:
            view.play = _play_view();
            break;
        case GameState::level_complete:
            view.summary = summary_lines;
            if (_has_back_buttons()) view.level_back = level_back_rect;
            view.level_back_focused = focus_ring_visible && keyboard_focus_index == 1;
            break;
        case GameState::game_complete:
            view.checkup_finished = checkup_finished;
            view.summary = {checkup_finished ? language_manager.get_text("checkup_done")
                                             : std::string(content::GAME_SCORE_LABEL) + " " +
                                                   std::to_string(total_score) + " / " + std::to_string(total_trials)};
            break;
        case GameState::license:
            view.license_scroll = license_scroll_offset;
            break;
    }
    return view;
}

MenuView ChoiceGame::_menu_view() const {
    MenuView menu;
    menu.read_aloud = read_aloud.state();
    // The page shows its own menu and chooser: the residents' parts are the desktop's.
    if (web) return menu;
    if (residents_screen.is_open()) {
        menu.residents = residents_screen.scene();
        if (focus_ring_visible) menu.residents_focus = residents_screen.focus();
        return menu;
    }
    menu.desktop = true;
    menu.player = residents.current();
    const std::optional<int> level = residents.continue_level();
    const bool checkup = _checkup_offered();
    menu.buttons = content::menu_buttons(settings, language_manager, level, checkup);
    menu.can_continue = level.has_value();
    if (focus_ring_visible) menu.focus = menu_focus_index;
    if (checkup) menu.checkup_line = _last_checkup_line();
    return menu;
}

PlayView ChoiceGame::_play_view() {
    PlayView play;
    play.info = level_manager->get_level_info();
    play.board = board_rect;
    play.prompt = prompt_rect;
    if (_has_back_buttons()) play.back = back_rect;
    if (feedback_timer > 0) play.feedback = FeedbackView{feedback_text, feedback_color};
    if (level_study_active()) {
        play.study_screen = study_screens[study_index];
        play.study_number = study_index + 1;
        play.study_count = study_screens.size();
        return play;
    }
    const ChoiceTrial* trial = level_manager->get_current_trial();
    if (!trial) return play;
    play.trial = *trial;
    play.face_shown = _face_shown();
    // Whether the face is there is what the screen shows: a picture file the
    // browser has not got yet keeps the answers waiting until it comes.
    question_unseen_ = has_face(*trial) &&
                       !question_picture(*trial, question_face, play.face_shown, face_size(board_rect));
    play.face_unseen = question_unseen_;
    play.study_phase = study_phase;
    play.checkup = checkup_running;
    play.options = option_rects;
    play.back_focused = play.back && focus_ring_visible && keyboard_focus_index == static_cast<int>(option_rects.size());
    if (focus_ring_visible && !question_unseen_ && !play.back_focused) play.focus = keyboard_focus_index;
    if (read_aloud.on()) play.read_again = read_again_rect;
    if (state_ == GameState::feedback) play.revealed = revealed_option_index;
    return play;
}

}  // namespace engine
