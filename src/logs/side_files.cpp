#include "logs/side_files.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "formats/csv.h"
#include "logs/answer_log_format.h"

namespace logs {

namespace {

// Calls each(line, end) for every line of the file, where end is the line's
// own ending ("\r\n", "\n", or empty for a last line without one), until
// each answers false. False when the file cannot be read to its end.
bool for_each_line(const std::filesystem::path& path,
                   const std::function<bool(std::string_view line, std::string_view end)>& each) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Read in pieces: an answer log of years is far larger than what a
    // rewrite should hold in memory.
    std::vector<char> buffer(1 << 16);
    std::string pending;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        pending.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        std::size_t start = 0;
        for (std::size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1) {
            std::string_view line(pending.data() + start, nl - start);
            std::string_view end = "\n";
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
                end = "\r\n";
            }
            if (!each(line, end)) return true;
        }
        pending.erase(0, start);
    }
    if (in.bad()) return false;
    if (!pending.empty()) each(pending, "");
    return true;
}

// The whole lines that edit would change, and whether the file could be read.
struct Scan {
    bool readable = false;
    bool changes = false;
};

Scan scan(const std::filesystem::path& path, const LineEdit& edit) {
    Scan result;
    result.readable = for_each_line(path, [&](std::string_view line, std::string_view end) {
        if (!end.empty() && edit(line).kind != LineChange::Kind::keep) result.changes = true;
        return !result.changes;
    });
    return result;
}

// The field list of a line as the CSV writer would write it, without the line end.
std::string joined(const std::vector<std::string>& fields) {
    std::string line = formats::csv_line(fields);
    line.resize(line.size() - 2);
    return line;
}

}  // namespace

log_file::Status edit_lines(const std::filesystem::path& path, const LineEdit& edit) {
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return {};
    const Scan first = scan(path, edit);
    if (!first.readable) return {log_file::Failure::other, "the file could not be read"};
    if (!first.changes) return {};
    return log_file::replace_file(path, [&](const log_file::TextSink& write) {
        return for_each_line(path, [&](std::string_view line, std::string_view end) {
            if (end.empty()) return write(line);
            const LineChange change = edit(line);
            switch (change.kind) {
                case LineChange::Kind::keep:
                    return write(line) && write(end);
                case LineChange::Kind::drop:
                    return true;
                case LineChange::Kind::replace:
                    return write(change.text) && write(end);
            }
            return true;
        });
    });
}

log_file::Status edit_players_file(const std::filesystem::path& path, std::string_view from,
                                   std::optional<std::string_view> to) {
    return edit_lines(path, [&](std::string_view line) {
        if (line == PLAYERS_LOG_HEADER || line == PLAYERS_LOG_HEADER_WITHOUT_SESSION) return LineChange::keep();
        const auto fields = formats::split_csv_line(line);
        if (!fields || fields->size() != 2 || (*fields)[1] != from) return LineChange::keep();
        if (!to) return LineChange::drop();
        return LineChange::replace(joined({(*fields)[0], std::string(*to)}));
    });
}

log_file::Status edit_answer_log(const std::filesystem::path& path, std::string_view from,
                                 std::optional<std::string_view> to) {
    return edit_lines(path, [&](std::string_view line) {
        if (line.starts_with(ANSWER_LOG_COLUMNS[0])) return LineChange::keep();  // a header
        // Rows with a session column name the player by id: never changed.
        auto fields = formats::split_csv_line(line);
        if (!fields || fields->size() != ANSWER_LOG_SESSION_FIELD || (*fields)[ANSWER_LOG_PLAYER_FIELD] != from) {
            return LineChange::keep();
        }
        (*fields)[ANSWER_LOG_PLAYER_FIELD] = to ? std::string(*to) : std::string();
        return LineChange::replace(joined(*fields));
    });
}

}  // namespace logs
