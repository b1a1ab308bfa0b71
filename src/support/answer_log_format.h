#pragma once

#include <cstddef>
#include <string_view>

// The answer log: one row per answered question, beside the session log and
// kept by the same rules (its file name: support/log_names.h). Its rows are
// tied to their session's row by started_at, the same text in both files.
// The last field names the resident who played (empty for a guest).
namespace support {

inline constexpr std::string_view ANSWER_LOG_HEADER =
    "game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds,player";

// Files begun before the player column keep this header and their rows of
// eleven fields; new rows go after them with the twelfth.
inline constexpr std::string_view ANSWER_LOG_HEADER_WITHOUT_PLAYER =
    "game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds";
inline constexpr std::size_t ANSWER_LOG_FIELDS = 12;
inline constexpr std::size_t ANSWER_LOG_PLAYER_FIELD = 11;

// The mood keys offered are written in one field, in button order: happy;sad;calm.
inline constexpr char ANSWER_OPTIONS_SEPARATOR = ';';

}  // namespace support
