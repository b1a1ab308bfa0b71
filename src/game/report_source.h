#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "report/log_reader.h"
#include "report/period.h"
#include "report/report_html.h"
#include "report/tally.h"
#include "report/vocabulary.h"

// This game's staff report, made the same way by the desktop report program
// and the browser page: its game key, mood names and the shape of a game,
// where its files lie, and the page from what was read.
namespace game {

report::Vocabulary report_vocabulary();

// The three files in a log folder: the session log, the answer log, and who
// played which session.
std::filesystem::path session_log_file(const std::filesystem::path& log_dir);
std::filesystem::path answer_log_file(const std::filesystem::path& log_dir);
std::filesystem::path players_file(const std::filesystem::path& log_dir);
// The residents' list, which names the ids in the other two.
std::filesystem::path residents_file(const std::filesystem::path& log_dir);

// The local time of a clock reading, as the logs write it.
report::LocalTime report_time(std::chrono::system_clock::time_point when);

// A tally for this game over the period chosen at `now`.
report::Tally report_tally(report::PeriodChoice period, const report::LocalTime& now);

// The whole page from what the tally counted; waiting_rows: rows the game
// holds that are not in the logs yet.
std::string report_page(const report::Tally& tally, const report::LocalTime& now, std::string_view source = {},
                        int waiting_rows = 0);

// The whole page from the three files' texts (the browser's storage).
std::string report_page(const report::LogTexts& texts, report::PeriodChoice period, const report::LocalTime& now,
                        int waiting_rows = 0);

// Rows of this game's two logs waiting in the journals in log_dir (both
// the open rows of copies that have ended and rows not appended yet).
int waiting_rows_in(const std::filesystem::path& log_dir);

}  // namespace game
