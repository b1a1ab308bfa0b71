#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "report/report_html.h"
#include "report/vocabulary.h"

// This game's staff report, made the same way by the desktop report program
// and the browser page: its game key and mood names, and the page from the
// two logs' texts.
namespace game {

report::Vocabulary report_vocabulary();

// The session log and the answer log in a log folder.
std::filesystem::path session_log_file(const std::filesystem::path& log_dir);
std::filesystem::path answer_log_file(const std::filesystem::path& log_dir);

// The whole page; generated_at is a local time text (2025-03-14T10:30:00);
// waiting_rows: rows the game holds that are not in the logs yet.
std::string report_page(std::string_view session_log, std::string_view answer_log, std::string_view generated_at,
                        std::string_view source = {}, int waiting_rows = 0);

// Rows of this game's two logs waiting in the journals in log_dir (both
// the open rows of copies that have ended and rows not appended yet).
int waiting_rows_in(const std::filesystem::path& log_dir);

}  // namespace game
