#pragma once

#include <string>
#include <string_view>

// A game's files lie side by side, named after its key: one row per
// session in <key>_sessions.csv, one row per answer in <key>_answers.csv;
// beside them the residents' side files: who played which session in
// <key>_players.csv, the list of residents in <key>_residents.csv, and the
// lock that every writer of a side file takes in <key>_residents.lock.
namespace logs {

inline constexpr std::string_view SESSION_LOG_SUFFIX = "_sessions.csv";
inline constexpr std::string_view ANSWER_LOG_SUFFIX = "_answers.csv";
inline constexpr std::string_view PLAYERS_LOG_SUFFIX = "_players.csv";
inline constexpr std::string_view RESIDENTS_LIST_SUFFIX = "_residents.csv";
inline constexpr std::string_view SIDE_FILES_LOCK_SUFFIX = "_residents.lock";

inline std::string session_log_name(std::string_view game_key) {
    return std::string(game_key) + std::string(SESSION_LOG_SUFFIX);
}

inline std::string answer_log_name(std::string_view game_key) {
    return std::string(game_key) + std::string(ANSWER_LOG_SUFFIX);
}

inline std::string players_log_name(std::string_view game_key) {
    return std::string(game_key) + std::string(PLAYERS_LOG_SUFFIX);
}

inline std::string residents_list_name(std::string_view game_key) {
    return std::string(game_key) + std::string(RESIDENTS_LIST_SUFFIX);
}

inline std::string side_files_lock_name(std::string_view game_key) {
    return std::string(game_key) + std::string(SIDE_FILES_LOCK_SUFFIX);
}

}  // namespace logs
