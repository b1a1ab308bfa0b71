#pragma once

#include <string>
#include <string_view>

// A game's two logs lie side by side, named after its key: one row per
// session in <key>_sessions.csv, one row per answer in <key>_answers.csv.
namespace support {

inline constexpr std::string_view SESSION_LOG_SUFFIX = "_sessions.csv";
inline constexpr std::string_view ANSWER_LOG_SUFFIX = "_answers.csv";

inline std::string session_log_name(std::string_view game_key) {
    return std::string(game_key) + std::string(SESSION_LOG_SUFFIX);
}

inline std::string answer_log_name(std::string_view game_key) {
    return std::string(game_key) + std::string(ANSWER_LOG_SUFFIX);
}

}  // namespace support
