#pragma once

#include <string_view>

// The answer log: one row per answered question, beside the session log and
// kept by the same rules (its file name: support/log_names.h). Its rows are
// tied to their session's row by started_at, the same text in both files.
namespace support {

inline constexpr std::string_view ANSWER_LOG_HEADER =
    "game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds";

// The mood keys offered are written in one field, in button order: happy;sad;calm.
inline constexpr char ANSWER_OPTIONS_SEPARATOR = ';';

}  // namespace support
