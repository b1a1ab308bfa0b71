#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logs/append_log.h"

// Counts one play session and appends a row summing it up to the game's CSV
// log, the one piece of data the game keeps.
namespace logs {

using WallClock = std::function<std::chrono::system_clock::time_point()>;

// The counters every session starts with, in column order.
inline constexpr std::string_view SESSION_COUNTERS[] = {"levels_cleared", "correct_actions", "wrong_actions",
                                                        "hints_used", "restarts", "score"};
inline constexpr std::string_view SESSION_LOG_HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,"
    "hints_used,restarts,score";

// Where the logs of the copy of the game in program_dir go. An installed
// copy (is_installed_copy) keeps them in "session_logs" of the user's data
// directory only. Any other copy keeps them in "session_logs" beside itself,
// with the user's data directory for when that folder cannot be written; so
// does an installed copy whose user has no data directory, rather than lose
// its rows.
LogPlace choose_log_place(const std::filesystem::path& program_dir,
                          const std::optional<std::filesystem::path>& user_data_dir);

// choose_log_place for the running program and this user.
LogPlace default_log_place();

// Local time at whole seconds: 2025-03-14T10:02:05.
std::string local_time_text(std::chrono::system_clock::time_point when);

class SessionLogger {
public:
    explicit SessionLogger(std::string game_key, LogPlace place = default_log_place(),
                           WallClock clock = std::chrono::system_clock::now);

    std::string game_key;
    std::filesystem::path log_dir;
    std::optional<std::filesystem::path> fallback_log_dir;
    bool active = false;
    std::optional<std::chrono::system_clock::time_point> started_at;
    // The open session's id (128 random bits as hex), made at start: its
    // answer rows and its players row carry it. Empty while closed.
    std::string session_id;
    std::map<std::string, long long, std::less<>> metrics;
    std::map<std::string, std::string, std::less<>> metadata;

    void start(std::string_view language = "ko");
    void increment(std::string_view key, long long amount = 1);
    void set_metric(std::string_view key, long long value);
    void set_metadata(std::string_view key, std::string_view value);
    void finish(std::string_view status);
    // After every answer: the open session's row as it would read if the
    // program ended now ("stopped", ended at this moment) is kept in the
    // log's journal, so that a copy that is killed still gets its row at
    // the next start.
    void save_progress();

    // At start: rows of sessions that copies which have ended left behind
    // go into the log, each session's counts those of its answer rows in
    // the answer log (support/stopped_row.h); take the answer log's left
    // rows over first.
    void take_over_left_rows();
    // Rows that could not go in yet are tried again.
    void retry() { file_.retry(); }
    // Rows of this copy that are not in the log yet.
    int waiting_rows() const { return file_.waiting_rows(); }

    // The file beside the program (in log_dir).
    std::filesystem::path log_path() const;
    // The file rows go to now: log_path(), or its place in fallback_log_dir.
    std::filesystem::path current_log_path() const { return file_.path(); }

private:
    std::string _row(std::string_view status, std::chrono::system_clock::time_point ended_at) const;

    WallClock clock_;
    AppendLog file_;
};

}  // namespace logs
