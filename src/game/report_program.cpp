#include "game/report_program.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "game/report_source.h"

namespace game {

namespace {

constexpr const char* REPORT_FILE = "ondari_report.html";

// The file's bytes; empty when it is missing. A file that exists but cannot
// be read is said on stderr and counts as empty.
std::string read_log(const std::filesystem::path& path, std::ostream& err) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return {};
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
        err << "ondari-report: cannot read " << path.string() << "\n";
        return {};
    }
    return text;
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
            options.output = args[++i];
        } else if (!arg.empty() && arg[0] != '-' && !options.folder) {
            options.folder = arg;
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
        return 2;
    }
    const std::vector<std::filesystem::path> folders =
        options->folder ? std::vector<std::filesystem::path>{*options->folder} : run.default_folders;
    // Rows of one log may lie in both folders; each file's header line is
    // passed over by the reader wherever it stands.
    std::string sessions, answers, source;
    int waiting = 0;
    for (const std::filesystem::path& folder : folders) {
        sessions += read_log(session_log_file(folder), err);
        answers += read_log(answer_log_file(folder), err);
        source += (source.empty() ? "" : ", ") + folder.string();
        waiting += waiting_rows_in(folder);
    }
    const std::string page = report_page(sessions, answers, support::local_time_text(run.clock()), source, waiting);

    // Beside the logs, where the staff find it again; where no log folder
    // can be written (an installed game), in the temporary folder.
    std::optional<std::filesystem::path> file = options->output;
    if (file) {
        if (!write_file(*file, page)) {
            err << "ondari-report: cannot write " << file->string() << "\n";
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
            return 1;
        }
    }
    out << "기록 보기: " << file->string() << "\n";
    if (options->open && !run.opener(*file)) {
        err << "ondari-report: could not open a browser; open " << file->string() << " yourself\n";
    }
    return 0;
}

}  // namespace game
