#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The answer log: one row per answered question, beside the session log and
// kept by the same rules (its file name: support/log_names.h). Its rows are
// tied to their session by the session column (the id the session was given
// when it began); rows written before that column by started_at. The player
// column holds the resident's id (empty for a guest); rows written before
// the session column held the resident's name there. The strength column
// holds how strongly the face showed its mood, in whole percent (rows without
// it were at 100); the mode column says whether the answer was training or a
// check-up (rows without it were training).
namespace logs {

// The columns in order. A column added later goes at the end, here alone:
// readers take a row of any of the lengths the file has had.
inline constexpr std::array<std::string_view, 15> ANSWER_LOG_COLUMNS = {
    "game",    "started_at", "answered_at", "level",   "question", "person",   "mood", "options",
    "chosen",  "correct",    "seconds",     "player",  "session",  "strength", "mode"};
inline constexpr std::size_t ANSWER_LOG_FIELDS = ANSWER_LOG_COLUMNS.size();

// Where the columns added after the first eleven stand.
inline constexpr std::size_t ANSWER_LOG_PLAYER_FIELD = 11;
inline constexpr std::size_t ANSWER_LOG_SESSION_FIELD = 12;
inline constexpr std::size_t ANSWER_LOG_STRENGTH_FIELD = 13;
inline constexpr std::size_t ANSWER_LOG_MODE_FIELD = 14;

// The mode column's words.
inline constexpr std::string_view ANSWER_MODE_TRAINING = "training";
inline constexpr std::string_view ANSWER_MODE_CHECKUP = "checkup";

// The header of a file begun with the first `columns` columns.
inline std::string answer_log_header(std::size_t columns = ANSWER_LOG_FIELDS) {
    std::string header;
    for (std::size_t i = 0; i < columns && i < ANSWER_LOG_COLUMNS.size(); ++i) {
        if (i > 0) header += ',';
        header += ANSWER_LOG_COLUMNS[i];
    }
    return header;
}

// Files begun before the player column keep that header and their rows of
// eleven fields; new rows go after them with all the columns.
inline constexpr std::size_t ANSWER_LOG_FIRST_FIELDS = 11;

// The mood keys offered are written in one field, in button order: happy;sad;calm.
inline constexpr char ANSWER_OPTIONS_SEPARATOR = ';';

}  // namespace logs
