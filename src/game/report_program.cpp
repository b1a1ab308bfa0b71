#include "game/report_program.h"

#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "game/report_source.h"
#include "support/file_path.h"

namespace game {

namespace {

constexpr const char* REPORT_FILE = "ondari_report.html";

// A log is read a megabyte at a time: years of answers never sit in memory whole.
constexpr std::size_t CHUNK_BYTES = 1 << 20;

// Hands a file's bytes to the reader; a missing file is no log yet. A file
// that exists but cannot be read is said on stderr, and what was read of it counts.
void read_log(const std::filesystem::path& path, report::LogKind kind, report::LogReader& reader,
              std::vector<char>& buffer, std::ostream& err) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "ondari-report: cannot read " << support::utf8_text(path) << "\n";
        return;
    }
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > 0) reader.read(kind, std::string_view(buffer.data(), got));
    }
    if (in.bad()) err << "ondari-report: cannot read " << support::utf8_text(path) << "\n";
    reader.end_of_file(kind);
}

// Why a folder named on the command line cannot be read, in Korean and in
// English; nothing when it can. A folder that is there and holds no log is
// no problem: the page then says there are no records yet.
std::optional<std::pair<std::string, std::string>> folder_problem(const std::filesystem::path& folder) {
    const std::string name = support::utf8_text(folder);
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

bool write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return out.good();
}

}  // namespace

std::optional<ReportOptions> parse_report_args(const std::vector<std::string>& args) {
    ReportOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--no-open") {
            options.open = false;
        } else if (arg == "--output" && i + 1 < args.size() && !options.output) {
            options.output = support::utf8_path(args[++i]);
        } else if (arg == "--log-folder" && i + 1 < args.size() && !options.log_folder_file) {
            options.log_folder_file = support::utf8_path(args[++i]);
        } else if (arg == "--period" && i + 1 < args.size() && report::period_choice(args[i + 1])) {
            options.period = *report::period_choice(args[++i]);
        } else if (!arg.empty() && arg[0] != '-' && !options.folder) {
            options.folder = support::utf8_path(arg);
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
        if (!write_file(*options->log_folder_file, bytes)) {
            err << "ondari-report: cannot write " << support::utf8_text(*options->log_folder_file) << "\n";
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
    report::LogReader reader(tally);
    std::vector<char> buffer(CHUNK_BYTES);
    for (const report::LogKind kind : {report::LogKind::players, report::LogKind::sessions, report::LogKind::answers}) {
        for (const std::filesystem::path& folder : folders) {
            const std::filesystem::path file = kind == report::LogKind::players    ? players_file(folder)
                                               : kind == report::LogKind::sessions ? session_log_file(folder)
                                                                                   : answer_log_file(folder);
            read_log(file, kind, reader, buffer, err);
        }
    }
    // The page is UTF-8 whatever the system's code page: a folder named in Korean reads right.
    std::string source;
    int waiting = 0;
    for (const std::filesystem::path& folder : folders) {
        source += (source.empty() ? "" : ", ") + support::utf8_text(folder);
        waiting += waiting_rows_in(folder);
    }
    const std::string page = report_page(tally, now, source, waiting);

    // Beside the logs, where the staff find it again; where no log folder
    // can be written (an installed game), in the temporary folder.
    std::optional<std::filesystem::path> file = options->output;
    if (file) {
        if (!write_file(*file, page)) {
            err << "ondari-report: cannot write " << support::utf8_text(*file) << "\n";
            if (run.show_problem) run.show_problem("기록 보기 파일을 쓸 수 없습니다: " + support::utf8_text(*file));
            return 1;
        }
    } else {
        std::vector<std::filesystem::path> places;
        for (const std::filesystem::path& folder : folders) places.push_back(folder / REPORT_FILE);
        std::error_code error;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
        if (!error) places.push_back(temp / REPORT_FILE);
        for (const std::filesystem::path& place : places) {
            if (write_file(place, page)) {
                file = place;
                break;
            }
        }
        if (!file) {
            err << "ondari-report: cannot write the report beside the logs or in the temporary folder\n";
            if (run.show_problem) run.show_problem("기록 보기 파일을 기록 폴더에도 임시 폴더에도 쓸 수 없습니다.");
            return 1;
        }
    }
    out << "기록 보기: " << support::utf8_text(*file) << "\n";
    if (options->open && !run.opener(*file)) {
        err << "ondari-report: could not open a browser; open " << support::utf8_text(*file) << " yourself\n";
    }
    return 0;
}

}  // namespace game
