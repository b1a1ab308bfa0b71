#include <optional>
#include <string>
#include <utility>

#include "engine/choice_engine.h"
#include "engine/spoken_texts.h"

// The upkeep run once a frame beside the update: rows waiting for their log
// tried again, and each new screen read aloud.
namespace engine {

void ChoiceGame::_look_after_waiting_rows() {
    const auto waiting = [this] { return session_logger.waiting_rows() + answer_logger.waiting_rows(); };
    if (waiting() == 0) {
        log_retry_countdown_ = LOG_RETRY_FRAMES;
    } else if (--log_retry_countdown_ <= 0 && !shows_question(state_)) {
        // Never during a question: a slow folder must not hold up an answer.
        log_retry_countdown_ = LOG_RETRY_FRAMES;
        session_logger.retry();
        answer_logger.retry();
    }
    staff_note_ = gamedata::waiting_rows_note(waiting());
}

bool ChoiceGame::_question_open() const {
    return state_ == GameState::playing && !level_study_active() && !study_phase_ &&
           level_manager->get_current_trial() != nullptr;
}

void ChoiceGame::_read_aloud_screen() {
    read_aloud.poll();
    // A screen is its state and where the game stands: each question, each
    // answer's message and each summary is a screen of its own.
    const ScreenKey shown = _screen_key();
    if (shown == spoken_screen_) return;
    // The screen the game opens on (the menu) has nothing to silence: a
    // switch turned on in the first frame keeps its word, which names the
    // start button. A switch kept on from before reads the start button first.
    const bool first = !spoken_screen_;
    spoken_screen_ = shown;
    if (first && std::exchange(read_on_at_start_, false) && read_aloud.on()) read_aloud.say(_menu_speech());
    if (first || !read_aloud.on()) return;
    if (const std::optional<std::string> text = _screen_speech()) {
        read_aloud.say(*text);
    } else {
        read_aloud.stop();
    }
}

std::optional<std::string> ChoiceGame::_screen_speech() const {
    switch (state_) {
        case GameState::playing:
            if (_question_open()) return spoken_question(*level_manager->get_current_trial(), language_manager);
            return std::nullopt;
        case GameState::feedback:
            return _feedback_speech();
        case GameState::menu:
            if (residents_screen.is_open()) return std::nullopt;
            return _menu_speech();
        case GameState::level_complete: {
            const LevelInfo info = level_manager->get_level_info();
            return spoken_level_end(info.score, info.total_questions, language_manager);
        }
        case GameState::game_complete:
            if (checkup_finished_) {
                return language_manager.get_text("checkup_done") + " " + language_manager.get_text("checkup_thanks") +
                       ".";
            }
            return spoken_game_end(total_score_, total_trials_, language_manager);
        case GameState::license:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> ChoiceGame::_feedback_speech() const {
    if (feedback_text_.empty()) return std::nullopt;
    // After a wrong answer the message ends with the right one.
    const ChoiceTrial* trial = level_manager->get_current_trial();
    if (!trial || !revealed_option_index_ || *revealed_option_index_ < 0 ||
        *revealed_option_index_ >= static_cast<int>(trial->options.size())) {
        return feedback_text_;
    }
    return feedback_text_ + " " +
           language_manager.get_text("right_answer",
                                     {{"mood", trial->options[static_cast<std::size_t>(*revealed_option_index_)]}});
}

void ChoiceGame::_read_question_again() {
    if (_question_open()) read_aloud.say(spoken_question(*level_manager->get_current_trial(), language_manager));
}

std::string ChoiceGame::_menu_speech() const {
    return language_manager.get_text("start_game") + ". " + language_manager.get_text("press_start");
}

void ChoiceGame::_toggle_read_aloud() {
    read_aloud.toggle();
    // The start button is the first thing said after the switch's word.
    if (read_aloud.on()) read_aloud.say(language_manager.get_text("read_aloud_started") + " " + _menu_speech());
}

}  // namespace engine
