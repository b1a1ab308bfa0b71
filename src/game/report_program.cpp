#include "game/report_program.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "game/report_files.h"
#include "game/report_source.h"
#include "game/report_workbook.h"
#include "os/file_path.h"

namespace game {

namespace {

constexpr const char* REPORT_FILE = "ondari_report.html";
constexpr const char* WORKBOOK_FILE = "ondari_report.xlsx";  // --spreadsheet's, beside the page

// A log is read a megabyte at a time: years of answers never sit in memory whole.
constexpr std::size_t CHUNK_BYTES = 1 << 20;

// Hands a file's bytes to the reader; a missing file is no log yet. A file
// that exists but cannot be read is said on stderr, and what was read of it
// counts; a pipe, a device or a link out of the folder is not read at all.
void read_log(const std::filesystem::path& path, const std::filesystem::path& folder, report::LogKind kind,
              report::LogReader& reader, std::vector<char>& buffer, std::ostream& err) {
    const LogRead result =
        read_log_file(path, folder, buffer, [&](std::string_view bytes) { reader.read(kind, bytes); });
    const std::string name = os::utf8_text(path);
    switch (result) {
        case LogRead::read:
        case LogRead::missing:
            break;
        case LogRead::outside:
            err << "ondari-report: " << name << ": 기록 폴더 밖을 가리키는 링크라서 읽지 않았습니다.\n"
                << "ondari-report: " << name << ": a link out of the log folder; not read.\n";
            break;
        case LogRead::not_regular:
            err << "ondari-report: " << name << ": 보통 파일이 아니라서(파이프나 장치) 읽지 않았습니다.\n"
                << "ondari-report: " << name << ": not a regular file (a pipe or a device); not read.\n";
            break;
        case LogRead::unreadable:
            err << "ondari-report: cannot read " << name << "\n";
            break;
    }
    if (result != LogRead::missing) reader.end_of_file(kind);
}

// Why a folder named on the command line cannot be read, in Korean and in
// English; nothing when it can. A folder that is there and holds no log is
// no problem: the page then says there are no records yet.
std::optional<std::pair<std::string, std::string>> folder_problem(const std::filesystem::path& folder) {
    const std::string name = os::utf8_text(folder);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(status)) {
        return std::pair{"기록 폴더가 없습니다: " + name, "the log folder does not exist: " + name};
    }
    if (!std::filesystem::is_directory(status)) {
        return std::pair{"기록 폴더가 아니라 파일입니다: " + name, "not a folder: " + name};
    }
    std::filesystem::directory_iterator listing(folder, error);
    if (error) {
        return std::pair{"기록 폴더를 읽을 수 없습니다 (" + error.message() + "): " + name,
                         "the log folder cannot be read (" + error.message() + "): " + name};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ReportOptions> parse_report_args(const std::vector<std::string>& args) {
    ReportOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--no-open") {
            options.open = false;
        } else if (arg == "--output" && i + 1 < args.size() && !options.output) {
            options.output = os::utf8_path(args[++i]);
        } else if (arg == "--xlsx" && i + 1 < args.size() && !options.workbook) {
            options.workbook = os::utf8_path(args[++i]);
        } else if (arg == "--spreadsheet" && !options.spreadsheet) {
            options.spreadsheet = true;
        } else if (arg == "--log-folder" && i + 1 < args.size() && !options.log_folder_file) {
            options.log_folder_file = os::utf8_path(args[++i]);
        } else if (arg == "--period" && i + 1 < args.size() && report::period_choice(args[i + 1])) {
            options.period = *report::period_choice(args[++i]);
        } else if (!arg.empty() && arg[0] != '-' && !options.folder) {
            options.folder = os::utf8_path(arg);
        } else {
            return std::nullopt;
        }
    }
    return options;
}

int run_report(const std::vector<std::string>& args, const ReportRun& run, std::ostream& out, std::ostream& err) {
    const auto options = parse_report_args(args);
    if (!options) {
        err << REPORT_USAGE;
        if (run.show_problem) run.show_problem("명령의 인수를 알아들을 수 없습니다.\n\n" + std::string(REPORT_USAGE));
        return 2;
    }
    if (options->log_folder_file) {
        if (run.default_folders.empty()) return 1;
        const std::u16string folder = run.default_folders.front().u16string();
        std::string bytes;
        for (const char16_t unit : folder) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        if (write_new_file(*options->log_folder_file, bytes, false)) {
            err << "ondari-report: cannot write " << os::utf8_text(*options->log_folder_file) << "\n";
            return 1;
        }
        return 0;
    }
    if (options->folder) {
        if (const auto problem = folder_problem(*options->folder)) {
            err << "ondari-report: " << problem->first << "\nondari-report: " << problem->second << "\n";
            if (run.show_problem) run.show_problem(problem->first);
            return 3;
        }
    }
    const std::vector<std::filesystem::path> folders =
        options->folder ? std::vector<std::filesystem::path>{*options->folder} : run.default_folders;
    // Rows of one log may lie in both folders. Who played which session
    // comes first: the answer rows are counted per person as they stream past.
    const report::LocalTime now = report_time(run.clock());
    report::Tally tally = report_tally(options->period, now);
    // Who each id is: the residents' lists, a few rows each.
    for (const std::filesystem::path& folder : folders) {
        std::ifstream in(residents_file(folder), std::ios::binary);
        if (in) report::read_residents(std::string(std::istreambuf_iterator<char>(in), {}), tally);
    }
    report::LogReader reader(tally);
    std::vector<char> buffer(CHUNK_BYTES);
    for (const report::LogKind kind : {report::LogKind::players, report::LogKind::sessions, report::LogKind::answers}) {
        for (const std::filesystem::path& folder : folders) {
            const std::filesystem::path file = kind == report::LogKind::players    ? players_file(folder)
                                               : kind == report::LogKind::sessions ? session_log_file(folder)
                                                                                   : answer_log_file(folder);
            read_log(file, folder, kind, reader, buffer, err);
        }
    }
    // The page is UTF-8 whatever the system's code page: a folder named in Korean reads right.
    std::string source;
    int waiting = 0;
    for (const std::filesystem::path& folder : folders) {
        source += (source.empty() ? "" : ", ") + os::utf8_text(folder);
        waiting += waiting_rows_in(folder);
    }
    const std::string page = report_page(tally, now, source, waiting);

    // Beside the logs, where the staff find it again; where no log folder
    // can be written (an installed game), in a private place of the user's
    // own. Always a new file renamed over the old: a link there is replaced.
    std::optional<std::filesystem::path> file = options->output;
    bool private_page = false;
    if (file) {
        if (write_new_file(*file, page, false)) {
            err << "ondari-report: cannot write " << os::utf8_text(*file) << "\n";
            if (run.show_problem) run.show_problem("기록 보기 파일을 쓸 수 없습니다: " + os::utf8_text(*file));
            return 1;
        }
    } else {
        for (const std::filesystem::path& folder : folders) {
            if (!write_new_file(folder / REPORT_FILE, page, false)) {
                file = folder / REPORT_FILE;
                break;
            }
        }
        const std::optional<std::filesystem::path> place = file ? std::nullopt : private_page_place(REPORT_FILE);
        if (place && !write_new_file(*place, page, true)) {
            file = place;
            private_page = true;
        }
        if (!file) {
            err << "ondari-report: cannot write the report beside the logs or in the temporary folder\n";
            if (run.show_problem) run.show_problem("기록 보기 파일을 기록 폴더에도 임시 폴더에도 쓸 수 없습니다.");
            return 1;
        }
    }
    out << "기록 보기: " << os::utf8_text(*file) << "\n";
    // The workbook holds the same names: where the page had to go to a
    // private place, so does the workbook.
    std::optional<std::filesystem::path> book = options->workbook;
    if (!book && options->spreadsheet) {
        book = private_page ? private_page_place(WORKBOOK_FILE) : file->parent_path() / WORKBOOK_FILE;
        if (!book) {
            err << "ondari-report: cannot write the workbook beside the report or in the temporary folder\n";
            return 1;
        }
    }
    if (book) {
        if (!write_report_workbook(*book, tally, folders, private_page && !options->workbook, err)) return 1;
        out << "엑셀 파일: " << os::utf8_text(*book) << "\n";
    }
    // The desktop menu's "엑셀로 저장" opens the workbook in the spreadsheet program.
    const std::filesystem::path shown = options->spreadsheet ? *book : *file;
    if (options->open && !run.opener(shown)) {
        err << "ondari-report: could not open a browser; open " << os::utf8_text(shown) << " yourself\n";
    }
    return 0;
}

}  // namespace game
