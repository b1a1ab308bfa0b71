#pragma once

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logs/shared_session_logger.h"

namespace fault_test {

inline constexpr std::string_view GAME_KEY = "novari_53_emotion_recognition";

// Resident set size in bytes, from /proc/self/statm (Windows: the working set).
inline long long resident_bytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    return static_cast<long long>(counters.WorkingSetSize);
#else
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    long long pages = 0, resident = 0;
    const int got = std::fscanf(f, "%lld %lld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
#endif
}

inline constexpr bool under_asan() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

#ifndef _WIN32
// Runs `writers` forked copies that wait at one gate, opened for all at once,
// and then each do body(writer) and exit. True when all exit cleanly.
inline bool run_at_once(int writers, const std::function<void(int)>& body) {
    int gate[2];
    if (pipe(gate) != 0) return false;
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        const pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            close(gate[1]);
            char byte;
            while (read(gate[0], &byte, 1) < 0) {
            }
            body(w);
            _exit(0);
        }
        children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    bool clean = true;
    for (pid_t pid : children) {
        int status = 0;
        clean = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && clean;
    }
    return clean;
}
#endif

// One record of a CSV line (RFC 4180 quoting), or nothing when the quoting is broken.
inline std::optional<std::vector<std::string>> csv_fields(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    bool was_quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"') {
                fields.back() += c;
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == ',') {
            fields.emplace_back();
            was_quoted = false;
        } else if (c == '"' && fields.back().empty() && !was_quoted) {
            quoted = was_quoted = true;
        } else if (c == '"' || was_quoted) {
            return std::nullopt;  // a quote inside a bare field, or text after a closing quote
        } else {
            fields.back() += c;
        }
    }
    if (quoted) return std::nullopt;
    return fields;
}

// What a log file holds, checked line by line: every line ends in CR LF,
// the header comes once and first, every row has all twelve fields.
struct LogCheck {
    bool header_first = false;
    int header_count = 0;
    int bad_lines = 0;         // no CR LF, stray CR or LF, broken quoting or wrong field count
    std::string first_bad;     // the first such line, for the failure message
    std::vector<std::vector<std::string>> rows;
};

inline LogCheck check_log(std::string_view text) {
    LogCheck out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        const bool ends_right = lf != std::string_view::npos && lf > start && text[lf - 1] == '\r';
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        const std::string_view line = text.substr(start, ends_right ? lf - 1 - start : end - start);
        const bool first = start == 0;
        start = end;
        auto bad = [&] {
            if (out.bad_lines++ == 0) out.first_bad = std::string(line);
        };
        if (!ends_right || line.find('\r') != std::string_view::npos) {
            bad();
            continue;
        }
        if (line == logs::SESSION_LOG_HEADER) {
            out.header_count += 1;
            if (first) out.header_first = true;
            continue;
        }
        std::optional<std::vector<std::string>> fields = csv_fields(line);
        if (!fields || fields->size() != 12) {
            bad();
            continue;
        }
        out.rows.push_back(std::move(*fields));
    }
    return out;
}

}  // namespace fault_test
