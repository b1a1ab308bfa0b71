#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "logs/shared_session_logger.h"
#include "report/period.h"

// ondari-report: reads the logs beside the game (or in a folder given on the
// command line), a chunk at a time, writes the staff report as one HTML file
// and opens it in the default browser.
namespace game {

struct ReportOptions {
    std::optional<std::filesystem::path> folder;  // default: the game's log folders
    std::optional<std::filesystem::path> output;  // default: ondari_report.html beside the logs
    std::optional<std::filesystem::path> workbook;  // --xlsx: the tables as a workbook too
    bool spreadsheet = false;  // --spreadsheet: the workbook beside the page, opened instead of it
    report::PeriodChoice period = report::PeriodChoice::all;
    bool open = true;
    // Only write the game's log folder to this file, as UTF-16LE text, and
    // make no report: the Windows uninstaller names the folder on its last page.
    std::optional<std::filesystem::path> log_folder_file;
};

// Nothing for arguments it does not know (the caller prints the usage).
std::optional<ReportOptions> parse_report_args(const std::vector<std::string>& args);

inline constexpr const char* REPORT_USAGE =
    "사용법: ondari-report [기록 폴더] [--period this-month|last-month|all] [--output 파일.html] [--xlsx 파일.xlsx] "
    "[--spreadsheet] [--no-open]\n"
    "  --period: this-month 이번 달, last-month 지난 달, all 전체 기간 (처음 정해진 값)\n"
    "  --xlsx: 표를 엑셀 파일로도 저장; --spreadsheet: 엑셀 파일을 보고서 옆에 저장하고 그 파일을 엶\n"
    "usage: ondari-report [LOG_FOLDER] [--period this-month|last-month|all] [--output FILE.html] [--xlsx FILE.xlsx] "
    "[--spreadsheet] [--no-open]\n"
    "       ondari-report --log-folder FILE   (writes the game's log folder to FILE)\n";

// Opens a file in the default browser; false when that could not be started.
using FileOpener = std::function<bool(const std::filesystem::path&)>;
bool open_in_browser(const std::filesystem::path& file);

struct ReportRun {
    FileOpener opener = open_in_browser;
    logs::WallClock clock = std::chrono::system_clock::now;
    // Where the game writes its logs: beside the program, then this user's
    // data folder, which takes the rows when the first cannot. Both are read.
    std::vector<std::filesystem::path> default_folders;
    // Where nobody reads standard error (the Windows shortcut's console), a
    // problem that stops the report is shown here too, in Korean.
    std::function<void(const std::string&)> show_problem;
};

// The whole program; its exit status: 0 when the report was written, 1
// when it could not be, 2 for unknown arguments, 3 when the folder given
// does not exist or cannot be read.
int run_report(const std::vector<std::string>& args, const ReportRun& run, std::ostream& out, std::ostream& err);

}  // namespace game
