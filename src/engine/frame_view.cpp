#include <string>

#include "engine/choice_engine.h"
#include "engine/face_source.h"
#include "gamedata/fixed_texts.h"

// The frame's view built from the game: what the drawer will show, and the
// screen that reading aloud goes by.
namespace engine {

ScreenKey ChoiceGame::_screen_key() const {
    const LevelInfo info = level_manager->get_level_info();
    return {state_, info.level, info.question, total_trials_, study_index_, study_phase_};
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
            view.summary = summary_lines_;
            if (_has_back_buttons()) view.level_back = level_back_rect_;
            view.level_back_focused = focus_ring_visible_ && keyboard_focus_index_ == 1;
            break;
        case GameState::game_complete:
            view.checkup_finished = checkup_finished_;
            view.summary = {checkup_finished_
                                ? language_manager.get_text("checkup_done")
                                : std::string(gamedata::GAME_SCORE_LABEL) + " " + std::to_string(total_score_) + " / " +
                                      std::to_string(total_trials_)};
            break;
        case GameState::license:
            view.license_scroll = license_scroll_offset_;
            break;
    }
    return view;
}

MenuView ChoiceGame::_menu_view() const {
    MenuView menu;
    menu.read_aloud = read_aloud.state();
    // Who plays and what the menu offers them: drawn on the desktop, sent
    // to the page in its record in the browser.
    menu.player = residents.current();
    menu.continue_level = residents.continue_level();
    const bool checkup = _checkup_offered();
    if (checkup) menu.checkup_line = _last_checkup_line();
    // The page shows its own menu and chooser: the residents' parts are the desktop's.
    if (web) return menu;
    if (residents_screen.is_open()) {
        menu.residents = residents_screen.scene();
        if (focus_ring_visible_) menu.residents_focus = residents_screen.focus();
        return menu;
    }
    menu.desktop = true;
    menu.buttons = screens::menu_buttons(settings, language_manager, menu.continue_level, checkup);
    if (focus_ring_visible_) menu.focus = menu_focus_index_;
    return menu;
}

PlayView ChoiceGame::_play_view() {
    PlayView play;
    play.info = level_manager->get_level_info();
    play.board = board_rect_;
    play.prompt = prompt_rect_;
    if (_has_back_buttons()) play.back = back_rect_;
    if (feedback_timer_ > 0) play.feedback = FeedbackView{feedback_text_, feedback_color_};
    if (level_study_active()) {
        play.study_screen = study_screens_[study_index_];
        play.study_number = study_index_ + 1;
        play.study_count = study_screens_.size();
        return play;
    }
    const ChoiceTrial* trial = level_manager->get_current_trial();
    if (!trial) return play;
    play.trial = *trial;
    play.face_shown = _face_shown();
    // Whether the face is there is what the screen shows: a picture file the
    // browser has not got yet keeps the answers waiting until it comes.
    question_unseen_ = has_face(*trial) &&
                       !question_picture(*trial, question_face, *pictures_, play.face_shown, face_size(board_rect_));
    play.face_unseen = question_unseen_;
    play.study_phase = study_phase_;
    play.checkup = checkup_running_;
    play.options = option_rects_;
    play.back_focused =
        play.back && focus_ring_visible_ && keyboard_focus_index_ == static_cast<int>(option_rects_.size());
    if (focus_ring_visible_ && !question_unseen_ && !play.back_focused) play.focus = keyboard_focus_index_;
    if (read_aloud.on()) play.read_again = read_again_rect_;
    if (state_ == GameState::feedback) play.revealed = revealed_option_index_;
    return play;
}

}  // namespace engine
