// Copies of the game killed (SIGKILL: no clean-up runs) with a session open,
// while they rewrite its journal, while they append rows and while they make
// the answer log: the next copy that starts writes every session's row once,
// whole, its counts those of the session's answer rows, takes nothing from a
// copy that still runs, and leaves no file of the killed copy behind. The
// copies are forked processes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <fstream>
#include <optional>

#include "engine_fixture.h"
#include "fault_support.h"
#include "formats/csv.h"
#include "logs/answer_logger.h"
#include "logs/owner_lock.h"
#include "logs/shared_session_logger.h"

namespace fault_test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using std::chrono::system_clock;

constexpr std::string_view KEY = "g";
const system_clock::time_point T0 = system_clock::time_point(seconds(1'700'000'000));

// A clock that moves on a second at every reading: every row differs.
logs::WallClock ticking_clock(int start = 0) {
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

    // What a copy starting now writes: the log, checked whole. As the game
    // does, the answers' left rows go in first.
    LogCheck start_a_copy() {
        logs::AnswerLogger answers("g", dir);
        answers.take_over_left_rows();
        logs::SessionLogger next("g", dir, ticking_clock(100'000));
        next.take_over_left_rows();
        return check_log(engine_test::read_file(dir / "g_sessions.csv"));
    }
    // Files beside the logs: journals, locks, scratch files, hidden files.
    std::vector<std::string> files_beside_the_log() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name != "g_sessions.csv" && name != "g_answers.csv") names.push_back(name);
        }
        return names;
    }
    // The answer rows of each session id: right ones and all, in the order
    // the sessions' first rows come. Every row whole, none twice.
    struct SessionAnswers {
        std::string session;
        int right = 0;
        int all = 0;
    };
    std::vector<SessionAnswers> answers_by_session() const {
        std::vector<SessionAnswers> sessions;
        const std::string text = engine_test::read_file(dir / "g_answers.csv");
        std::set<std::string> rows;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            const std::string line = text.substr(start, end - start);
            if (start == 0) {
                EXPECT_EQ(line, logs::answer_log_header());
                continue;
            }
            const auto fields = formats::split_csv_line(line);
            EXPECT_TRUE(fields && fields->size() == logs::ANSWER_LOG_FIELDS) << line;
            if (!fields || fields->size() != logs::ANSWER_LOG_FIELDS) continue;
            const std::vector<std::string>& row = *fields;
            EXPECT_TRUE(rows.insert(row[2] + row[12]).second) << "an answer row twice";
            const std::string& id = row[12];
            auto it = std::find_if(sessions.begin(), sessions.end(), [&](const auto& s) { return s.session == id; });
            if (it == sessions.end()) it = sessions.insert(sessions.end(), {id, 0, 0});
            it->right += row[9] == "1";
            it->all += 1;
        }
        EXPECT_EQ(start, text.size()) << "a torn last line";
        return sessions;
    }

    fs::path dir;
};

// One session: `answers` answers, each saved as it is given; as the game
// does, its row goes to the answer log first, then its counts to the journal.
void answer(logs::SessionLogger& log, int answers, logs::AnswerLogger* answer_log = nullptr) {
    for (int a = 0; a < answers; ++a) {
        const bool right = a % 3 != 2;
        if (answer_log) {
            // Every answer row of a copy differs: its own answer time.
            static int given = 0;
            const std::string now = logs::local_time_text(T0 + seconds(++given));
            answer_log->append({logs::local_time_text(*log.started_at), now, 1, 1 + a % 5, "woman", "sad",
                                {"sad", "calm", "happy"}, right ? "sad" : "calm", right, 20, "", log.session_id});
        }
        log.increment(right ? "correct_actions" : "wrong_actions");
        log.set_metric("score", a + 1 - (a + 1) / 3);
        log.save_progress();
    }
}

TEST_F(KillTest, AKilledCopysSessionIsOneStoppedRowAndARunningCopysIsLeftToIt) {
    Copy killed([&](const std::function<void()>& ready) {
        logs::SessionLogger log(std::string(KEY), dir, ticking_clock());
        log.start();
        answer(log, 3);
        ready();
        for (;;) ::pause();  // running, its logger alive, until killed
    });
    Copy running([&](const std::function<void()>& ready) {
        logs::SessionLogger log(std::string(KEY), dir, ticking_clock(1000));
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

// Killed at any moment while it appends answer after answer and rewrites
// the journal after each: the session is one whole row, never none, never
// half of one, and its counts are its answer rows, also when the kill came
// between an answer's row and the journal's next version.
TEST_F(KillTest, KilledWhileItRewritesTheJournal) {
    std::mt19937 random(29);
    std::set<std::string> seen;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int before_kill = std::uniform_int_distribution<int>(0, 30)(random);
        Copy copy([&](const std::function<void()>& ready) {
            logs::AnswerLogger answers("g", dir);
            logs::SessionLogger log(std::string(KEY), dir, ticking_clock());
            log.start();
            for (int a = 0;; ++a) {
                if (a == before_kill) ready();
                answer(log, 1, &answers);
            }
        });
        ASSERT_TRUE(copy.ready());
        copy.kill();
        const LogCheck log = start_a_copy();
        ASSERT_EQ(log.bad_lines, 0) << log.first_bad;
        ASSERT_EQ(log.header_count, 1);
        ASSERT_EQ(log.rows.size(), static_cast<std::size_t>(round + 1));
        EXPECT_EQ(log.rows.back()[1], "stopped");
        const int counted = std::stoi(log.rows.back()[7]) + std::stoi(log.rows.back()[8]);
        EXPECT_GE(counted, before_kill);
        // The round's session is the one id new in the answer log (none for
        // a round killed before its first answer row).
        int rows = 0, right = 0, new_ids = 0;
        for (const SessionAnswers& session : answers_by_session()) {
            if (!seen.insert(session.session).second) continue;
            new_ids += 1;
            rows = session.all;
            right = session.right;
        }
        ASSERT_LE(new_ids, 1);
        EXPECT_EQ(counted, rows) << "the stopped row's counts are its answer rows";
        EXPECT_EQ(log.rows.back()[7], std::to_string(right));
        ASSERT_EQ(files_beside_the_log(), std::vector<std::string>{});
    }
}

// Killed at any moment as it starts a session and gives its first answer
// in a folder with no answer log yet, often while it makes the log: every
// answer given reaches the log once, and the session's row counts it.
TEST_F(KillTest, KilledWhileItMakesTheAnswerLog) {
    const fs::path base = dir;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        dir = base / std::to_string(round);
        fs::create_directories(dir);
        Copy copy([&](const std::function<void()>& ready) {
            logs::AnswerLogger answers("g", dir);
            logs::SessionLogger log(std::string(KEY), dir, ticking_clock());
            log.start();
            ready();
            answer(log, 1, &answers);
            for (;;) ::pause();
        });
        ASSERT_TRUE(copy.ready());
        copy.kill();
        const LogCheck log = start_a_copy();
        ASSERT_EQ(log.bad_lines, 0) << log.first_bad;
        ASSERT_EQ(log.rows.size(), 1u);
        const std::vector<SessionAnswers> sessions = answers_by_session();
        ASSERT_LE(sessions.size(), 1u);
        const int rows = sessions.empty() ? 0 : sessions[0].all;
        EXPECT_EQ(std::stoi(log.rows[0][7]) + std::stoi(log.rows[0][8]), rows);
        ASSERT_EQ(files_beside_the_log(), std::vector<std::string>{}) << "the killed copy's hidden file is gone";
    }
    dir = base;
}

// A copy killed while it made a new log leaves a hidden file with the header
// and its first row, which went in or not. The next start puts the row in
// once and removes the file; a running copy's hidden file is left to it.
TEST_F(KillTest, AHiddenFileOfAKilledCopyGivesItsRowOnceAndGoes) {
    const std::string header = logs::answer_log_header() + "\r\n";
    const std::string row = logs::answer_log_line(
        "g", {"2023-11-14T22:13:20", "2023-11-14T22:13:21", 1, 1, "man", "sad", {"sad", "calm"}, "sad", true, 10, "",
              "5e55"});
    enum class Log { never_made, made_from_it, its_link };
    for (const Log log : {Log::never_made, Log::made_from_it, Log::its_link}) {
        SCOPED_TRACE("case " + std::to_string(static_cast<int>(log)));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / ".g_answers.csv.4242.17", std::ios::binary) << header << row;
        if (log == Log::made_from_it) std::ofstream(dir / "g_answers.csv", std::ios::binary) << header << row;
        // Killed between the link that put the log in place and the removal of its hidden name.
        if (log == Log::its_link) fs::create_hard_link(dir / ".g_answers.csv.4242.17", dir / "g_answers.csv");
        // A running copy's, held as the copy holds it while it writes.
        std::ofstream(dir / ".g_answers.csv.4343.18", std::ios::binary) << header << "novari,partial";
        std::optional<logs::OwnerLock> running = logs::OwnerLock::take(dir / ".g_answers.csv.4343.18");
        ASSERT_TRUE(running);
        start_a_copy();
        EXPECT_EQ(engine_test::read_file(dir / "g_answers.csv"), header + row);
        EXPECT_EQ(files_beside_the_log(), std::vector<std::string>{".g_answers.csv.4343.18"});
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
            logs::SessionLogger log(std::string(KEY), dir, ticking_clock(round * 10'000));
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
