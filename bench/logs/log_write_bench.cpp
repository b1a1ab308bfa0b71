// What it costs to put a session's rows on the disk, as the game does it: per
// answer, the answer log's row (appended and synced) and the open session's
// journal (written, synced, renamed, its folder synced); at a session's end,
// the final row (journal, append, sync, journal removed). Prints the median
// and the slowest of each, per folder given (a tmpfs and a real disk).
//
//   log_write_bench FOLDER... [--sessions N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "logs/answer_logger.h"
#include "logs/shared_session_logger.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Spread {
    double median = 0;
    double slowest = 0;
};

Spread spread_of(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

void bench_folder(const std::filesystem::path& folder, int sessions, int answers) {
    const std::filesystem::path dir = folder / ("ondari_log_bench_" + std::to_string(std::rand()));
    std::vector<double> first_row, answer, end;
    {
        logs::SessionLogger sessions_log("g", dir);
        logs::AnswerLogger answers_log("g", dir);
        for (int s = 0; s < sessions; ++s) {
            sessions_log.start();
            for (int a = 0; a < answers; ++a) {
                const auto start = Clock::now();
                logs::AnswerRecord record;
                record.started_at = "2025-03-14T10:00:00";
                record.answered_at = "2025-03-14T10:00:05";
                record.level = 1;
                record.question = a + 1;
                record.person = "woman";
                record.mood = "happy";
                record.options = {"happy", "sad", "calm"};
                record.chosen = "happy";
                record.correct = true;
                record.tenths = 42;
                answers_log.append(record);
                sessions_log.increment("correct_actions");
                sessions_log.set_metric("score", a + 1);
                sessions_log.save_progress();
                (s == 0 && a == 0 ? first_row : answer).push_back(ms_since(start));
            }
            const auto start = Clock::now();
            sessions_log.finish("completed");
            end.push_back(ms_since(start));
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    const Spread a = spread_of(answer);
    const Spread e = spread_of(end);
    std::printf("%s\n", folder.string().c_str());
    std::printf("  first answer (both logs made):  %7.2f ms\n", first_row.front());
    std::printf("  an answer's rows and journal:   %7.2f ms median, %7.2f ms slowest of %zu\n", a.median, a.slowest,
                answer.size());
    std::printf("  a session's end (its row):      %7.2f ms median, %7.2f ms slowest of %zu\n", e.median, e.slowest,
                end.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> folders;
    int sessions = 20;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sessions" && i + 1 < argc) {
            sessions = std::max(1, std::atoi(argv[++i]));
        } else {
            folders.emplace_back(arg);
        }
    }
    if (folders.empty()) {
        std::fprintf(stderr, "usage: log_write_bench FOLDER... [--sessions N]\n");
        return 2;
    }
    std::srand(static_cast<unsigned>(Clock::now().time_since_epoch().count()));
    for (const auto& folder : folders) bench_folder(folder, sessions, 5);
    return 0;
}
