#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/vocabulary.h"
#include "support/csv.h"

// Reads the session log and the answer log as they lie on disk or in the
// browser's storage. Anything that is not a whole, well-formed row of this
// game (a foreign header, a torn last line, wrong fields or numbers) is
// skipped and counted; the rest is kept.
namespace report {

struct SessionRow {
    std::string status;      // "completed" or "stopped"
    std::string started_at;  // 2025-03-14T10:02:05, the key the answer rows carry
    std::string ended_at;
    long long duration_seconds = 0;
    long long correct = 0;
    long long wrong = 0;
};

struct AnswerRow {
    std::string started_at;
    std::string answered_at;
    int level = 0;
    int question = 0;
    std::size_t mood = 0;               // index into the vocabulary's moods
    std::vector<std::size_t> options;   // likewise, in button order
    std::size_t chosen = 0;
    bool correct = false;
    int tenths = 0;                     // seconds to the answer, in tenths
    std::string player;                 // empty for a guest, and in rows older than the column
};

struct LogData {
    std::vector<SessionRow> sessions;
    std::vector<AnswerRow> answers;
    int rows_skipped = 0;
};

using support::split_csv_line;

// 2025-03-14T10:02:05 with a real month, day, hour, minute and second.
bool is_local_time_text(std::string_view text);

// Both files' texts (either may be empty: not written yet).
LogData read_logs(std::string_view session_log, std::string_view answer_log, const Vocabulary& vocabulary);

}  // namespace report
