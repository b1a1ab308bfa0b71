#include <string>
#include <utility>

#include "engine/choice_engine.h"
#include "logs/log_text.h"
#include "training/checkup_history.h"

// The check-up's moves: started from the menu for a named resident, its
// own questions in place of the game's while it runs, and the menu's line
// on when the last one was.
namespace engine {

namespace {

// A check-up is suggested once the last is this many days back.
constexpr int CHECKUP_DUE_DAYS = 28;

// "2026-11-28T10:00:00" as "11월 28일".
std::string month_and_day(std::string_view local_time) {
    if (local_time.size() < 10) return std::string(local_time);
    const auto number = [](std::string_view digits) {
        return std::to_string(std::stoi(std::string(digits)));
    };
    return number(local_time.substr(5, 2)) + "월 " + number(local_time.substr(8, 2)) + "일";
}

}  // namespace

bool ChoiceGame::_checkup_offered() const {
    return make_checkup && residents.current() && !session_active && !checkup_running;
}

bool ChoiceGame::_start_checkup() {
    if (!_checkup_offered()) return false;
    set_aside_levels_ = std::exchange(level_manager, make_checkup());
    checkup_running = true;
    total_score = 0;
    total_trials = 0;
    start_level(0);
    return true;
}

void ChoiceGame::_end_checkup() {
    if (!checkup_running) return;
    level_manager = std::move(set_aside_levels_);
    checkup_running = false;
    last_checkup_for_.reset();
}

bool ChoiceGame::_last_checkup_known() const {
    const std::optional<residents::Resident>& person = residents.current();
    if (!person) return false;
    const std::pair<std::string, unsigned> key{person->id, residents.version()};
    if (last_checkup_for_ == key) return true;
    if (web) return false;
    last_checkup_for_ = key;
    last_checkup_ = training::last_checkup_started(logs::stored_log_text(answer_logger.log_path()), person->id);
    // One taken on another device, as the centre has it.
    if (const std::optional<ResidentElsewhere> elsewhere = resident_elsewhere ? resident_elsewhere(*person) : std::nullopt;
        elsewhere && !elsewhere->last_checkup.empty() && elsewhere->last_checkup > last_checkup_.value_or(""))
        last_checkup_ = elsewhere->last_checkup;
    return true;
}

std::optional<std::string> ChoiceGame::_last_checkup() const {
    return _last_checkup_known() ? last_checkup_ : std::nullopt;
}

void ChoiceGame::_note_last_checkup(std::optional<std::string> started_at) {
    const std::optional<residents::Resident>& person = residents.current();
    if (!person) return;
    last_checkup_for_ = std::pair<std::string, unsigned>{person->id, residents.version()};
    last_checkup_ = std::move(started_at);
}

std::string ChoiceGame::_last_checkup_line() const {
    if (!_last_checkup_known()) return {};
    const std::optional<std::string> last = _last_checkup();
    if (!last) return language_manager.get_text("checkup_never");
    std::string line = language_manager.get_text("last_checkup", {{"date", month_and_day(*last)}});
    const std::optional<int> days = training::days_between(*last, logs::local_time_text(wall_clock_()));
    if (days && *days >= CHECKUP_DUE_DAYS) line += " · " + language_manager.get_text("checkup_due");
    return line;
}

}  // namespace engine
