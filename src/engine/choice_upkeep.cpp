#include <optional>
#include <string>
#include <utility>

#include "engine/choice_engine.h"
#include "engine/spoken_texts.h"

// The upkeep run once a frame beside the update: rows waiting for their log
// tried again, and each new screen read aloud.
namespace engine {

namespace {

using gamedata::GAME_STATES;

}  // namespace

void ChoiceGame::_look_after_waiting_rows() {
    const auto waiting = [this] { return session_logger.waiting_rows() + answer_logger.waiting_rows(); };
    if (waiting() == 0) {
        log_retry_countdown_ = LOG_RETRY_FRAMES;
    } else if (--log_retry_countdown_ <= 0 && state != GAME_STATES.PLAYING && state != GAME_STATES.FEEDBACK) {
        // Never during a question: a slow folder must not hold up an answer.
        log_retry_countdown_ = LOG_RETRY_FRAMES;
        session_logger.retry();
        answer_logger.retry();
    }
    ui_renderer->staff_note = gamedata::waiting_rows_note(waiting());
}

bool ChoiceGame::_question_open() const {
    return state == GAME_STATES.PLAYING && !level_study_active() && !study_phase &&
           level_manager->get_current_trial() != nullptr;
}

void ChoiceGame::_read_aloud_screen() {
    read_aloud.poll();
    // A screen is its state and where the game stands: each question, each
    // answer's message and each summary is a screen of its own.
    const LevelInfo info = level_manager->get_level_info();
    std::string shown = state;
    for (const long long part : {static_cast<long long>(info.level), static_cast<long long>(info.question),
                                 static_cast<long long>(total_trials), static_cast<long long>(study_index),
                                 static_cast<long long>(study_phase)}) {
        shown += '\x1f';
        shown += std::to_string(part);
    }
    if (shown == spoken_screen_) return;
    // The screen the game opens on (the menu) has nothing to silence: a
    // switch turned on in the first frame keeps its word, which names the
    // start button. A switch kept on from before reads the start button first.
    const bool first = spoken_screen_.empty();
    spoken_screen_ = std::move(shown);
    if (first && std::exchange(read_on_at_start_, false) && read_aloud.on()) read_aloud.say(_menu_speech());
    if (first || !read_aloud.on()) return;
    if (const std::optional<std::string> text = _screen_speech()) {
        read_aloud.say(*text);
    } else {
        read_aloud.stop();
    }
}

std::optional<std::string> ChoiceGame::_screen_speech() const {
    if (_question_open()) return spoken_question(*level_manager->get_current_trial(), language_manager);
    if (state == GAME_STATES.FEEDBACK && !feedback_text.empty()) {
        // After a wrong answer the message ends with the right one.
        const ChoiceTrial* trial = level_manager->get_current_trial();
        if (!trial || !revealed_option_index || *revealed_option_index < 0 ||
            *revealed_option_index >= static_cast<int>(trial->options.size())) {
            return feedback_text;
        }
        return feedback_text + " " +
               language_manager.get_text("right_answer",
                                         {{"mood", trial->options[static_cast<std::size_t>(*revealed_option_index)]}});
    }
    if (state == GAME_STATES.MENU && !residents_screen.is_open()) return _menu_speech();
    if (state == GAME_STATES.LEVEL_COMPLETE) {
        const LevelInfo info = level_manager->get_level_info();
        return spoken_level_end(info.score, info.total_questions, language_manager);
    }
    if (state == GAME_STATES.GAME_COMPLETE && checkup_finished) {
        return language_manager.get_text("checkup_done") + " " + language_manager.get_text("checkup_thanks") + ".";
    }
    if (state == GAME_STATES.GAME_COMPLETE) return spoken_game_end(total_score, total_trials, language_manager);
    return std::nullopt;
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
