/*
 * Folds one resident's answer rows into a ResidentState. The training helpers read the staircases
 * and the last check-up from the text first; a single loop then finds the latest times and the
 * furthest answer of the newest training game. Each value in the loop is a maximum, so row order
 * does not matter there. Times are compared as text, which works because they are fixed in width
 * and start with the year.
 */
#include "centre/resident_state.h"

#include <charconv>
#include <optional>
#include <span>
#include <vector>

#include "formats/csv.h"
#include "formats/lines.h"
#include "logs/answer_log_format.h"
#include "training/checkup_history.h"
#include "training/strength_history.h"

namespace centre {

namespace {

constexpr std::size_t STARTED_AT = 1;
constexpr std::size_t ANSWERED_AT = 2;
constexpr std::size_t LEVEL = 3;
constexpr std::size_t QUESTION = 4;

// The whole text must be the number: "12" gives 12, while "12a" and "" give nothing.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A row too short to have the mode column counts as training.
bool is_training(const std::vector<std::string>& f) {
    return f.size() <= logs::ANSWER_LOG_MODE_FIELD || f[logs::ANSWER_LOG_MODE_FIELD] == logs::ANSWER_MODE_TRAINING;
}

}  // namespace

ResidentState resident_state(const std::string& their_lines, std::string_view id) {
    ResidentState state{training::staircases_in_logs(std::span<const std::string>(&their_lines, 1), id,
                                                    std::string(REST_MOOD)),
                        {}, training::last_checkup_started(their_lines, id).value_or(""), {}, {}, 0};
    // The latest training game: its last answer says where it goes on.
    int level = 0;
    int question = 0;
    std::string_view rest = their_lines;
    while (!rest.empty()) {
        const std::string_view line = formats::next_line(rest);
        const auto fields = formats::split_csv_line(line);
        if (!fields || fields->size() <= logs::ANSWER_LOG_SESSION_FIELD) continue;
        const std::vector<std::string>& f = *fields;
        if (f[logs::ANSWER_LOG_PLAYER_FIELD] != id || f[logs::ANSWER_LOG_SESSION_FIELD].empty()) continue;
        // Taken before the mode is looked at, so check-ups count here too.
        if (f[STARTED_AT] > state.last_started) state.last_started = f[STARTED_AT];
        if (!is_training(f)) continue;
        if (f[ANSWERED_AT] > state.strengths_up_to) state.strengths_up_to = f[ANSWERED_AT];
        const std::optional<int> row_level = number(f[LEVEL]);
        const std::optional<int> row_question = number(f[QUESTION]);
        if (!row_level || !row_question) continue;
        // Later games first, then later answers in one game.
        if (f[STARTED_AT] < state.game_started) continue;
        // A newer game starts its progress afresh, or an older game's higher level would win.
        if (f[STARTED_AT] > state.game_started) {
            state.game_started = f[STARTED_AT];
            level = 0;
            question = 0;
        }
        // Level decides before question: (3, 1) is further on than (2, 5).
        if (std::pair(*row_level, *row_question) < std::pair(level, question)) continue;
        level = *row_level;
        question = *row_question;
    }
    if (!state.game_started.empty()) {
        const bool level_done = question >= LEVEL_QUESTIONS;
        // Level 7 with question 3 goes on at 7, with question 5 at 8; level 20 with question 5
        // gives 0.
        state.continue_level = !level_done ? level : level >= GAME_LEVELS ? 0 : level + 1;
    }
    return state;
}

}  // namespace centre
