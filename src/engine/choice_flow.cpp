#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/choice_engine.h"
#include "engine/face_source.h"
#include "faces/face_drawer.h"
#include "gamedata/fixed_texts.h"
#include "training/strength_history.h"

// The state machine's moves: games and levels started, answers taken and
// logged, their message, and the session opened and closed.
namespace engine {

void ChoiceGame::_reset_game_fields() {
    total_score_ = 0;
    total_trials_ = 0;
    summary_lines_.clear();
    feedback_text_.clear();
    feedback_timer_ = 0;
}

void ChoiceGame::_start_new_game() {
    _reset_game_fields();
    start_level(0);
}

bool ChoiceGame::_continue_game() {
    const std::optional<int> level = residents.continue_level();
    if (!level) return false;
    _reset_game_fields();
    start_level(std::clamp(*level, 1, gamedata::TOTAL_LEVELS) - 1);
    return true;
}

void ChoiceGame::start_level(int level_index) {
    if (!session_active_) {
        _ensure_session_started();
        // The session's player is fixed now; their row in the players file
        // is written at once, so a session cut short keeps it.
        session_player_ = residents.current() ? residents.current()->id : std::string();
        staircases_.reset();
        const std::string started_at = logs::local_time_text(*session_logger.started_at);
        if (checkup_running_) {
            residents.note_checkup_started(started_at, session_logger.session_id);
        } else {
            if (!session_player_.empty() && residents.current()->adapt_strength) {
                const std::optional<ResidentElsewhere> elsewhere =
                    resident_elsewhere ? resident_elsewhere(*residents.current()) : std::nullopt;
                staircases_ = elsewhere ? training::staircases_in_logs(answer_logger.texts(), session_player_,
                                                                       elsewhere->strengths, elsewhere->strengths_up_to)
                                        : training::staircases_in_logs(answer_logger.texts(), session_player_,
                                                                       std::string(faces::REST_MOOD));
            }
            residents.note_session_started(started_at, session_logger.session_id, level_index + 1);
        }
        checkup_finished_ = false;
    }
    level_manager->start_level(level_index);
    study_screens_ = level_manager->study_screens();
    study_index_ = 0;
    skipped_questions_ = 0;
    _prepare_trial();
}

void ChoiceGame::_prepare_trial() {
    const ChoiceTrial* trial = level_manager->get_current_trial();
    while (true) {
        // A named resident's face at the strength their staircase for its mood has come to.
        if (staircases_ && trial && trial->face) {
            level_manager->set_face_strength(staircases_->strength(trial->face->mood) / 100.0);
        }
        _layout(trial ? static_cast<int>(trial->options.size()) : 0);
        // A face at rest (calm) has nowhere to move to.
        const bool moves = face_onset && trial && trial->face && faces::changes_with_strength(trial->face->mood);
        face_onset_frame_ = moves ? 0 : FACE_ONSET_FRAMES;
        if (!trial || !has_face(*trial)) break;
        // The browser's picture files come after the start: its question waits for its face.
        if (web && !trial->face) break;
        // Drawn as the first frame will show it, so that frame finds it made.
        if (question_picture(*trial, question_face, *pictures_, _face_shown(), face_size(board_rect_))) break;
        // A question whose face cannot be shown is not asked: without its
        // face it has nothing to answer.
        skipped_questions_ += 1;
        if (!level_manager->next_trial()) {
            _end_level();
            return;
        }
        trial = level_manager->get_current_trial();
    }
    question_unseen_ = trial && has_face(*trial) &&
                       !question_picture(*trial, question_face, *pictures_, _face_shown(), face_size(board_rect_));
    keyboard_focus_index_ = 0;
    revealed_option_index_.reset();
    question_shown_at_ = wall_clock_();
    study_phase_ = trial && !trial->study_text.empty();
    state_ = GameState::playing;
}

void ChoiceGame::_advance_study() { study_index_ += 1; }

void ChoiceGame::_go_next_level() {
    // A level-complete screen after the last level (a level manager that
    // tells late that it was the last) completes the game rather than
    // asking for a level past the end.
    if (level_manager->is_last_level()) {
        state_ = GameState::game_complete;
        _finish_session("completed");
        return;
    }
    level_manager->next_level();
    start_level(level_manager->level_index());
}

void ChoiceGame::_leave_to_menu() {
    // The answer's message ends here; left running, it would show over the
    // first question of a game started within the second.
    feedback_timer_ = 0;
    feedback_text_.clear();
    summary_lines_.clear();
    // In the menu before the session closes: a close that fails leaves the
    // player there all the same.
    state_ = GameState::menu;
    _finish_session("stopped");
}

void ChoiceGame::_open_guide() { state_ = GameState::license; }

void ChoiceGame::_handle_choice(int option_index) {
    if (state_ != GameState::playing || level_study_active() || study_phase_ || question_unseen_) return;
    if (option_index < 0 || option_index >= static_cast<int>(option_rects_.size())) return;
    const bool right = level_manager->check_answer(option_index);
    const ChoiceTrial& trial = *level_manager->get_current_trial();
    _log_answer(trial, option_index, right);
    total_trials_ += 1;
    if (checkup_running_) {
        // No message, no mark: the next face comes at once.
        if (right) total_score_ += 1;
        session_logger.increment(right ? "correct_actions" : "wrong_actions");
        session_logger.set_metric("score", total_score_);
        session_logger.save_progress();
        _advance_after_feedback();
        return;
    }
    if (!right) revealed_option_index_ = trial.correct_index;
    if (right) {
        total_score_ += 1;
        session_logger.increment("correct_actions");
        _set_feedback("correct", gamedata::COLORS.SUCCESS);
    } else {
        session_logger.increment("wrong_actions");
        _set_feedback("wrong", gamedata::COLORS.ERROR);
    }
    session_logger.set_metric("score", total_score_);
    session_logger.save_progress();
    state_ = GameState::feedback;
}

void ChoiceGame::_log_answer(const ChoiceTrial& trial, int option_index, bool right) {
    if (!session_active_ || !session_logger.started_at) return;
    const auto key_of = [&trial](int i) -> std::string {
        const auto at = static_cast<std::size_t>(i);
        if (at < trial.option_keys.size()) return trial.option_keys[at];
        return at < trial.options.size() ? trial.options[at] : std::string();
    };
    const auto now = wall_clock_();
    const LevelInfo info = level_manager->get_level_info();
    logs::AnswerRecord record;
    record.started_at = logs::local_time_text(*session_logger.started_at);
    record.answered_at = logs::local_time_text(now);
    record.level = info.level;
    record.question = info.question;
    record.person = trial.subject;
    record.mood = key_of(trial.correct_index);
    for (std::size_t i = 0; i < trial.options.size(); ++i) record.options.push_back(key_of(static_cast<int>(i)));
    record.chosen = key_of(option_index);
    record.correct = right;
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now - question_shown_at_).count();
    record.tenths = (millis + 50) / 100;
    record.player = session_player_;
    record.session = session_logger.session_id;
    if (checkup_running_) record.mode = std::string(logs::ANSWER_MODE_CHECKUP);
    if (trial.face) record.strength = static_cast<int>(std::lround(trial.face->strength * 100.0));
    answer_logger.append(record);
    if (staircases_) staircases_->record({record.mood, record.strength, right, record.mode});
}

void ChoiceGame::_set_feedback(std::string_view message_key, gfx::Color color) {
    feedback_text_ = language_manager.get_text(message_key);
    feedback_color_ = color;
    feedback_timer_ = web ? std::min(gamedata::FEEDBACK_DURATION, gamedata::FPS) : gamedata::FEEDBACK_DURATION;
    feedback_frames_ = 0;
}

void ChoiceGame::_advance_after_feedback() {
    if (level_manager->next_trial()) {
        _prepare_trial();
        return;
    }
    _end_level();
}

void ChoiceGame::_end_level() {
    const LevelInfo info = level_manager->get_level_info();
    keyboard_focus_index_ = 0;
    // Out of the questions asked: one without its face was not.
    const int asked = std::max(0, info.total_questions - skipped_questions_);
    summary_lines_ = {std::string(gamedata::LEVEL_SCORE_LABEL) + " " + std::to_string(info.score) + " / " +
                      std::to_string(asked)};
    if (checkup_running_) {
        state_ = GameState::game_complete;
        checkup_finished_ = true;
        _finish_session("completed");
    } else if (level_manager->is_last_level()) {
        state_ = GameState::game_complete;
        _finish_session("completed");
    } else {
        state_ = GameState::level_complete;
        residents.note_level_cleared(info.level);
    }
}

void ChoiceGame::_ensure_session_started() {
    if (session_active_) return;
    session_logger.start(language_manager.get_current_language());
    session_active_ = true;
}

void ChoiceGame::_finish_session(std::string_view status) {
    if (!session_active_) return;
    session_logger.finish(status);
    session_active_ = false;
    if (checkup_running_) {
        _end_checkup();
        return;
    }
    if (status == "completed") residents.note_game_completed();
}

}  // namespace engine
