// Copies of the game killed (SIGKILL: no clean-up runs) with a session open,
// while they rewrite its journal and while they append rows: the next copy
// that starts writes every session's row once, whole, and takes nothing from
// a copy that still runs. The copies are forked processes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <set>

#include "engine_fixture.h"
#include "fault_support.h"
#include "support/shared_session_logger.h"

namespace fault_test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using std::chrono::system_clock;

constexpr std::string_view KEY = "g";
const system_clock::time_point T0 = system_clock::time_point(seconds(1'700'000'000));

// A clock that moves on a second at every reading: every row differs.
support::WallClock ticking_clock(int start = 0) {
    return [n = start]() mutable { return T0 + seconds(n++); };
}

// Seconds from T0 to a local time text (UTC here).
long long seconds_after_t0(const std::string& text) {
    std::tm tm{};
    tm.tm_year = std::stoi(text.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(text.substr(5, 2)) - 1;
    tm.tm_mday = std::stoi(text.substr(8, 2));
    tm.tm_hour = std::stoi(text.substr(11, 2));
    tm.tm_min = std::stoi(text.substr(14, 2));
    tm.tm_sec = std::stoi(text.substr(17, 2));
    return static_cast<long long>(test_env::utc_time(tm)) - 1'700'000'000;
}

// A copy of the game in a child process. It runs body, which calls
// `ready()` once it may be killed and goes on until it is (a body that
// returns has ended its copy: its objects are gone, as at a clean exit).
class Copy {
public:
    explicit Copy(const std::function<void(const std::function<void()>& ready)>& body) {
        int signal_pipe[2];
        if (::pipe(signal_pipe) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(signal_pipe[0]);
            const int out = signal_pipe[1];
            body([out] {
                const char byte = 1;
                while (::write(out, &byte, 1) < 0) {
                }
            });
            for (;;) ::pause();
        }
        ::close(signal_pipe[1]);
        char byte;
        ready_ = pid_ > 0 && ::read(signal_pipe[0], &byte, 1) == 1;
        ::close(signal_pipe[0]);
    }
    ~Copy() { kill(); }

    bool ready() const { return ready_; }
    // SIGKILL, and waits until it is gone.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    bool ready_ = false;
};

class KillTest : public testing::Test {
protected:
    void SetUp() override {
        test_env::use_utc();
        dir = test_env::make_temp_dir("ondari_kill_");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // What a copy starting now writes: the log, checked whole.
    LogCheck start_a_copy() {
        support::SessionLogger next("g", dir, ticking_clock(100'000));
        next.take_over_left_rows();
        return check_log(engine_test::read_file(dir / "g_sessions.csv"));
    }
    // Files beside the log: journals, locks, scratch files.
    std::vector<std::string> files_beside_the_log() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().filename() != "g_sessions.csv") names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path dir;
};

// One session: `answers` answers, each saved as it is given.
void answer(support::SessionLogger& log, int answers) {
    for (int a = 0; a < answers; ++a) {
        log.increment(a % 3 == 2 ? "wrong_actions" : "correct_actions");
        log.set_metric("score", a - a / 3);
        log.save_progress();
    }
}

TEST_F(KillTest, AKilledCopysSessionIsOneStoppedRowAndARunningCopysIsLeftToIt) {
    Copy killed([&](const std::function<void()>& ready) {
        support::SessionLogger log(std::string(KEY), dir, ticking_clock());
        log.start();
        answer(log, 3);
        ready();
        for (;;) ::pause();  // running, its logger alive, until killed
    });
    Copy running([&](const std::function<void()>& ready) {
        support::SessionLogger log(std::string(KEY), dir, ticking_clock(1000));
        log.start();
        answer(log, 1);
        ready();
        for (;;) ::pause();
    });
    ASSERT_TRUE(killed.ready() && running.ready());
    killed.kill();

    LogCheck log = start_a_copy();
    EXPECT_EQ(log.bad_lines, 0) << log.first_bad;
    ASSERT_EQ(log.rows.size(), 1u) << "the running copy's session is its own";
    EXPECT_EQ(log.rows[0][1], "stopped");
    EXPECT_EQ(log.rows[0][2], "2023-11-14T22:13:20");
    EXPECT_EQ(log.rows[0][3], "2023-11-14T22:13:23") << "ended at its last answer";
    EXPECT_EQ(log.rows[0][4], "3");
    EXPECT_EQ(std::stoi(log.rows[0][7]) + std::stoi(log.rows[0][8]), 3);

    running.kill();
    log = start_a_copy();
    ASSERT_EQ(log.rows.size(), 2u);
    EXPECT_EQ(std::stoi(log.rows[1][7]) + std::stoi(log.rows[1][8]), 1);
    EXPECT_EQ(files_beside_the_log(), std::vector<std::string>{}) << "no journal, lock or scratch file is left";
}

// Killed at any moment while it rewrites the journal after answer after
// answer: the session is one whole row, never none, never half of one.
TEST_F(KillTest, KilledWhileItRewritesTheJournal) {
    std::mt19937 random(29);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int before_kill = std::uniform_int_distribution<int>(0, 30)(random);
        Copy copy([&](const std::function<void()>& ready) {
            support::SessionLogger log(std::string(KEY), dir, ticking_clock());
            log.start();
            for (int a = 0;; ++a) {
                if (a == before_kill) ready();
                answer(log, 1);
            }
        });
        ASSERT_TRUE(copy.ready());
        copy.kill();
        const LogCheck log = start_a_copy();
        ASSERT_EQ(log.bad_lines, 0) << log.first_bad;
        ASSERT_EQ(log.header_count, 1);
        ASSERT_EQ(log.rows.size(), static_cast<std::size_t>(round + 1));
        EXPECT_EQ(log.rows.back()[1], "stopped");
        EXPECT_GE(std::stoi(log.rows.back()[7]) + std::stoi(log.rows.back()[8]), before_kill);
        ASSERT_EQ(files_beside_the_log(), std::vector<std::string>{});
    }
}

// Killed at any moment in a run of whole sessions (each appended as it ends):
// every session that began has exactly one row, none twice.
TEST_F(KillTest, KilledWhileItAppendsRows) {
    std::mt19937 random(53);
    std::set<std::string> seen;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int before_kill = std::uniform_int_distribution<int>(0, 6)(random);
        Copy copy([&](const std::function<void()>& ready) {
            // Rounds start far apart on the clock: their rows never meet.
            support::SessionLogger log(std::string(KEY), dir, ticking_clock(round * 10'000));
            for (int s = 0;; ++s) {
                if (s == before_kill) ready();
                log.start();
                answer(log, 2);
                log.finish("completed");
            }
        });
        ASSERT_TRUE(copy.ready());
        copy.kill();
        const LogCheck log = start_a_copy();
        ASSERT_EQ(log.bad_lines, 0) << log.first_bad;
        ASSERT_EQ(log.header_count, 1);
        // The round's sessions follow each other on the clock (4 readings
        // each): their starts run on from the round's first without a gap.
        std::vector<long long> starts;
        for (const auto& row : log.rows) {
            if (seen.insert(row[2]).second) starts.push_back(seconds_after_t0(row[2]));
        }
        ASSERT_GE(starts.size(), static_cast<std::size_t>(before_kill)) << "every session before the signal";
        for (std::size_t i = 0; i < starts.size(); ++i) {
            EXPECT_EQ(starts[i], round * 10'000 + 4 * static_cast<long long>(i)) << "a session missing";
        }
        std::set<std::string> distinct;
        for (const auto& row : log.rows) ASSERT_TRUE(distinct.insert(row[2]).second) << "a session twice: " << row[2];
        ASSERT_EQ(files_beside_the_log(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace fault_test
