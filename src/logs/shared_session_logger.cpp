/*
 * Keeps one session's counters and metadata in memory and turns them into a CSV row for the
 * session log. start() gives file_ a row marked "stopped", save_progress() gives it a newer one
 * under the same session id, and finish() gives it the closing row. Between sessions, changes to
 * counters and metadata are ignored.
 */
#include "logs/shared_session_logger.h"

#include <ctime>

#include "logs/log_names.h"
#include "logs/stopped_row.h"
#include "os/program_dir.h"
#include "os/random_id.h"
#include "os/user_data_dir.h"

namespace logs {

LogPlace choose_log_place(const std::filesystem::path& program_dir,
                          const std::optional<std::filesystem::path>& user_data_dir) {
    std::optional<std::filesystem::path> users_folder;
    if (user_data_dir) users_folder = *user_data_dir / "session_logs";
    // An installed copy logs in the user's folder with no fallback; any other logs beside the
    // program and keeps the user's folder, if there is one, as fallback.
    if (users_folder && os::is_installed_copy(program_dir)) return LogPlace(*users_folder);
    return LogPlace(program_dir / "session_logs", std::move(users_folder));
}

LogPlace default_log_place() { return choose_log_place(os::program_directory(), os::user_data_directory()); }

std::string local_time_text(std::chrono::system_clock::time_point when) {
    // Whole seconds toward the past, so the fraction is cut, never rounded.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(when);
    const std::time_t t = std::chrono::system_clock::to_time_t(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// log_dir and fallback_log_dir are copied from place before file_ takes it by move, so file_ must
// stay declared after them.
SessionLogger::SessionLogger(std::string key, LogPlace place, WallClock clock)
    : game_key(std::move(key)),
      log_dir(place.dir),
      fallback_log_dir(place.fallback_dir),
      clock_(std::move(clock)),
      file_(session_log_name(game_key), std::string(SESSION_LOG_HEADER), std::move(place), "session log") {}

std::filesystem::path SessionLogger::log_path() const { return log_dir / session_log_name(game_key); }

void SessionLogger::start(std::string_view language) {
    file_.prepare();
    active = true;
    started_at = clock_();
    session_id = os::random_hex_id(os::SESSION_ID_DIGITS);
    metrics.clear();
    for (std::string_view counter : SESSION_COUNTERS) metrics.emplace(counter, 0);
    metadata.clear();
    metadata.emplace("language", language);
    // Comes last because _row() reads the start time, counters and language set above.
    file_.keep_open_row(_row("stopped", *started_at), session_id);
}

void SessionLogger::take_over_left_rows() {
    // Left sessions may have answers in either folder, so both logs are offered to answers.
    std::vector<std::filesystem::path> answer_logs{log_dir / answer_log_name(game_key)};
    if (fallback_log_dir) answer_logs.push_back(*fallback_log_dir / answer_log_name(game_key));
    AnswerTails answers(std::move(answer_logs));
    file_.take_over_left_rows([&answers](std::string_view line, std::string_view session) {
        return answers.stopped_row(line, session);
    });
}

void SessionLogger::save_progress() {
    if (!active || !started_at) return;
    file_.keep_open_row(_row("stopped", clock_()), session_id);
}

void SessionLogger::increment(std::string_view key, long long amount) {
    if (!active) return;
    auto it = metrics.find(key);
    // An unknown counter starts at 0, but _row() writes just the six it names.
    if (it == metrics.end()) it = metrics.emplace(std::string(key), 0).first;
    it->second += amount;
}

void SessionLogger::set_metric(std::string_view key, long long value) {
    if (!active) return;
    metrics.insert_or_assign(std::string(key), value);
}

void SessionLogger::set_metadata(std::string_view key, std::string_view value) {
    if (!active) return;
    metadata.insert_or_assign(std::string(key), std::string(value));
}

// Needs started_at set, which callers ensure. The duration is cut from the exact times, so it can
// differ from the printed ones: 10:00:00.9 to 10:00:02.1 gives 1, though the texts are 2 seconds
// apart. A clock set back can make it negative.
std::string SessionLogger::_row(std::string_view status, std::chrono::system_clock::time_point ended_at) const {
    const auto duration = std::chrono::duration_cast<std::chrono::seconds>(ended_at - *started_at).count();
    auto counter = [this](std::string_view key) {
        const auto it = metrics.find(key);
        return std::to_string(it == metrics.end() ? 0 : it->second);
    };
    const auto language = metadata.find("language");
    return formats::csv_line({game_key, std::string(status), local_time_text(*started_at), local_time_text(ended_at),
                     std::to_string(duration), language == metadata.end() ? "ko" : language->second,
                     counter("levels_cleared"), counter("correct_actions"), counter("wrong_actions"),
                     counter("hints_used"), counter("restarts"), counter("score")});
}

void SessionLogger::finish(std::string_view status) {
    if (!active || !started_at) return;
    // Built before the state below is cleared, since _row() reads it; a second finish() then
    // returns early.
    const std::string row = _row(status, clock_());

    active = false;
    started_at.reset();
    session_id.clear();
    metrics.clear();
    metadata.clear();

    file_.finish_open_row(row);
}

}  // namespace logs
