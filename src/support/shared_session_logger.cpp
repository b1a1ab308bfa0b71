#include "support/shared_session_logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <system_error>

#include "support/program_dir.h"

namespace support {

namespace {

void report(const std::filesystem::path& path, std::string_view what, std::string_view reason) {
    std::cerr << "ondari: " << what << " " << path.string() << ": " << reason << std::endl;
}

std::string row_text(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += csv_field(fields[i]);
    }
    line += "\r\n";
    return line;
}

// Writes all of text with as few write calls as the system allows; with
// O_APPEND one call puts the whole row at the end, so rows never interleave.
bool write_all(int fd, std::string_view text, int& error) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        if (written == 0) {
            error = ENOSPC;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Creates path holding text in one step: the text goes to a hidden file
// beside it that is then linked in under path's name, so no other copy of
// the game can find the file before its header is there. 1: created;
// 0: path exists already; -1: not done this way (no directory, no hard
// links): the caller goes on without it.
int create_with(const std::filesystem::path& path, std::string_view text) {
    // Appended piece by piece: GCC 12 at -O3 misreads `"." + std::string`
    // as an overlapping copy (-Wrestrict).
    std::string hidden_name(1, '.');
    hidden_name += path.filename().string();
    hidden_name += ".XXXXXX";
    std::string temp = (path.parent_path() / hidden_name).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return -1;
    int error = 0;
    bool ready = ::fchmod(fd, 0644) == 0 && write_all(fd, text, error);
    ready = ::close(fd) == 0 && ready;
    int result = -1;
    if (ready) {
        if (::link(temp.c_str(), path.c_str()) == 0) {
            result = 1;
        } else if (errno == EEXIST) {
            result = 0;
        }
    }
    ::unlink(temp.c_str());
    return result;
}

}  // namespace

std::filesystem::path default_log_dir() { return program_directory() / "session_logs"; }

std::string csv_field(std::string_view value) {
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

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

SessionLogger::SessionLogger(std::string key, std::filesystem::path dir, WallClock clock)
    : game_key(std::move(key)), log_dir(std::move(dir)), clock_(std::move(clock)) {}

std::filesystem::path SessionLogger::log_path() const { return log_dir / (game_key + "_sessions.csv"); }

void SessionLogger::start(std::string_view language) {
    std::error_code error;
    std::filesystem::create_directories(log_dir, error);
    if (error) report(log_dir, "cannot create the session log directory", error.message());
    active = true;
    started_at = clock_();
    metrics.clear();
    for (std::string_view counter : SESSION_COUNTERS) metrics.emplace(counter, 0);
    metadata.clear();
    metadata.emplace("language", language);
}

void SessionLogger::increment(std::string_view key, long long amount) {
    if (!active) return;
    auto it = metrics.find(key);
    // A key outside the standard counters starts from 0 here, though finish() writes only the
    // named ones.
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

void SessionLogger::finish(std::string_view status) {
    if (!active || !started_at) return;
    const auto ended_at = clock_();
    const auto duration = std::chrono::duration_cast<std::chrono::seconds>(ended_at - *started_at).count();

    auto counter = [this](std::string_view key) {
        const auto it = metrics.find(key);
        return std::to_string(it == metrics.end() ? 0 : it->second);
    };
    const auto language = metadata.find("language");
    const std::string row = row_text({game_key, std::string(status), local_time_text(*started_at),
                                      local_time_text(ended_at), std::to_string(duration),
                                      language == metadata.end() ? "ko" : language->second,
                                      counter("levels_cleared"), counter("correct_actions"),
                                      counter("wrong_actions"), counter("hints_used"), counter("restarts"),
                                      counter("score")});

    active = false;
    started_at.reset();
    metrics.clear();
    metadata.clear();

    // Only the row that creates the file carries the header, and the file
    // appears with both in it: another copy of the game appending at the
    // same moment can never put its row above the header.
    const std::filesystem::path path = log_path();
    std::string text = row;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        const std::string first_text = std::string(SESSION_LOG_HEADER) + "\r\n" + row;
        const int created = create_with(path, first_text);
        if (created == 1) {
            if (after_row_written) after_row_written();
            return;
        }
        if (created == 0) {
            fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        } else {
            // Without hard links: creating the file exclusively still tells
            // which row is the first.
            fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                text = first_text;
            } else if (errno == EEXIST) {
                fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            }
        }
    }
    if (fd < 0) {
        report(path, "cannot open the session log", std::strerror(errno));
        return;
    }
    int error = 0;
    const bool written = write_all(fd, text, error);
    if (::close(fd) != 0 && written) {
        error = errno;
        report(path, "cannot write the session log", std::strerror(error));
        return;
    }
    if (!written) {
        report(path, "cannot write the session log", std::strerror(error));
        return;
    }
    if (after_row_written) after_row_written();
}

}  // namespace support
