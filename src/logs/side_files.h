#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "logs/log_file.h"

// Rewrites of the side files beside the logs, for a resident renamed or
// removed: the rows written before sessions had ids, which name the person
// (players rows started_at,player; answer rows of twelve columns). Rows with
// a session column name people by id and are never rewritten; every line
// that names nobody else stays byte for byte; the session log is never
// among them. The caller holds the folder's side-file lock, so
// no row of another copy is appended to a file while it is being replaced.
namespace logs {

// Who played which session: one row per session of a named resident,
// appended when it opens: its start, the resident's id and the session's id.
// Files begun earlier have the first two columns in their header, and rows
// of two (started_at and the resident's name) before the new ones.
inline constexpr std::string_view PLAYERS_LOG_HEADER = "started_at,player,session";
inline constexpr std::string_view PLAYERS_LOG_HEADER_WITHOUT_SESSION = "started_at,player";

// What becomes of one line (given without its line end).
struct LineChange {
    enum class Kind { keep, drop, replace } kind = Kind::keep;
    std::string text;  // the new line, without its line end (replace)

    static LineChange keep() { return {}; }
    static LineChange drop() { return {Kind::drop, {}}; }
    static LineChange replace(std::string line) { return {Kind::replace, std::move(line)}; }
};
using LineEdit = std::function<LineChange(std::string_view line)>;

// Applies edit to every line of the file at path, which is replaced whole
// (log_file::replace_file) when a line changes. A line keeps its own line
// end; a last line without one (torn off mid-write) is passed over. A
// missing file is no failure.
log_file::Status edit_lines(const std::filesystem::path& path, const LineEdit& edit);

// Every row of the players file at path naming `from`: renamed to `to`, or
// dropped when `to` is absent.
log_file::Status edit_players_file(const std::filesystem::path& path, std::string_view from,
                                   std::optional<std::string_view> to);

// Every row of the answer log at path naming `from` in its player column:
// renamed to `to`, or left without a name when `to` is absent (the answers
// stay in the centre's figures, as their session rows do).
log_file::Status edit_answer_log(const std::filesystem::path& path, std::string_view from,
                                 std::optional<std::string_view> to);

}  // namespace logs
