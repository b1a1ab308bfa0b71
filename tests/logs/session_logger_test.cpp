/*
 * Checks the rows a SessionLogger writes to its CSV file, down to the byte, along with its
 * counters, its quoting, its behaviour when the file cannot be written, and the folder it chooses.
 * A scripted clock stands in for the wall clock, so times and durations in the expected rows are
 * exact. The fixture gives each test a fresh temporary folder and one clock; a test pushes the
 * times a session will read, runs start, the counter updates and finish, then compares the whole
 * file. Times must be pushed before the call that reads them.
 */
#include "logs/shared_session_logger.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "os/program_dir.h"
#include "test_env.h"
namespace {

using namespace std::chrono;
using logs::SessionLogger;

// Spelled out here instead of built from the logger's own constant, so that a changed, added or
// reordered column fails these tests.
constexpr char HEADER[] =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,"
    "hints_used,restarts,score\r\n";

// A wall clock that reads out a list of times.
struct ScriptedClock {
    // Held through shared pointers so that copies of the clock share one list and one position: a
    // time pushed on the fixture's clock also reaches a logger that was given a copy earlier.
    std::shared_ptr<std::vector<system_clock::time_point>> times = std::make_shared<std::vector<system_clock::time_point>>();
    std::shared_ptr<std::size_t> next = std::make_shared<std::size_t>(0);
    // There is no bounds check: each reading uses up one time, and reading more often than was
    // pushed runs past the end of the vector.
    system_clock::time_point operator()() const { return (*times)[(*next)++]; }
    void push(system_clock::time_point t) { times->push_back(t); }
};

// UTC local time text for a calendar moment plus milliseconds.
system_clock::time_point at(int year, int month, int day, int hour, int minute, int second, int millis = 0) {
    // std::tm counts years from 1900 and months from 0, so March 2025 is stored as 125 and 2.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A time_t conversion gives whole seconds here, so the milliseconds are added afterwards; the
    // truncation tests depend on them.
    return system_clock::from_time_t(test_env::utc_time(tm)) + milliseconds(millis);
}

std::string read_file(const std::filesystem::path& path) {
    // Binary mode keeps the \r\n line ends as they are on disk, which the comparisons include.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SessionLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected rows hold UTC times, so the zone is set before a logger formats anything.
        test_env::use_utc();
        root = test_env::make_temp_dir("ondari_log_");
        // Only root exists at this point. The two levels below it are left for the logger to make,
        // which lets a test see whether a call created them.
        dir = root / "support" / "session_logs";
    }
    void TearDown() override {
        std::error_code ignored;
        // Gives the owner full rights again in case a test made this folder read-only. Most tests
        // never create it, and the error_code overload keeps that from throwing.
        std::filesystem::permissions(root / "ro", std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(root, ignored);
    }

    SessionLogger logger(const std::string& key = "novari_53_emotion_recognition") {
        return SessionLogger(key, dir, clock);
    }
    // Runs one session with the given counts and returns nothing.
    void play(SessionLogger& log, system_clock::time_point from, system_clock::time_point to, int right, int wrong,
              std::string_view status) {
        // start takes the first time and finish the second; the counter calls between them read no
        // clock. Both are pushed up front, so sessions played in a row stay in step with the list.
        clock.push(from);
        clock.push(to);
        log.start("ko");
        log.increment("correct_actions", right);
        log.increment("wrong_actions", wrong);
        // The score repeats the right answers, so the last column of a played row equals its
        // correct_actions column.
        log.set_metric("score", right);
        log.finish(status);
    }
    // GoogleTest allows one stderr capture at a time, so the action must not start its own.
    std::string captured_stderr_of(const std::function<void()>& action) {
        ::testing::internal::CaptureStderr();
        action();
        return ::testing::internal::GetCapturedStderr();
    }

    std::filesystem::path root, dir;
    ScriptedClock clock;
};

TEST_F(SessionLoggerTest, WorkedExampleByteForByte) {
    auto log = logger();
    play(log, at(2025, 3, 14, 10, 2, 5), at(2025, 3, 14, 10, 19, 47), 87, 13, "completed");
    // The duration comes from the full times, not the printed ones: 10:21:30.8 to 10:23:01.2 is
    // 90.4 s, written as 90, although the printed times lie 91 s apart.
    play(log, at(2025, 3, 14, 10, 21, 30, 800), at(2025, 3, 14, 10, 23, 1, 200), 6, 1, "stopped");
    EXPECT_EQ(read_file(dir / "novari_53_emotion_recognition_sessions.csv"),
              std::string(HEADER) +
                  "novari_53_emotion_recognition,completed,2025-03-14T10:02:05,2025-03-14T10:19:47,1062,ko,0,87,13,0,0,87\r\n"
                  "novari_53_emotion_recognition,stopped,2025-03-14T10:21:30,2025-03-14T10:23:01,90,ko,0,6,1,0,0,6\r\n");
}

TEST_F(SessionLoggerTest, HeaderOnlyWhenTheFileIsCreated) {
    struct Case {
        const char* name;
        std::optional<std::string> existing;  // nothing: no file
        std::string expected_prefix;
    };
    // An existing file never gets a header, even an empty one: what decides is whether the file
    // was there, not what it holds.
    const Case cases[] = {
        {"missing", std::nullopt, HEADER},
        {"empty", std::string(), ""},
        {"foreign", std::string("a,b\r\n"), "a,b\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // An empty string still counts as a value here, so the "empty" case makes a file of zero
        // bytes while "missing" makes none.
        if (c.existing) std::ofstream(dir / "g_sessions.csv", std::ios::binary) << *c.existing;
        auto log = logger("g");
        play(log, at(2025, 1, 1, 0, 0, 0), at(2025, 1, 1, 0, 0, 3), 1, 0, "stopped");
        EXPECT_EQ(read_file(dir / "g_sessions.csv"),
                  c.expected_prefix + "g,stopped,2025-01-01T00:00:00,2025-01-01T00:00:03,3,ko,0,1,0,0,0,1\r\n");
    }
}

TEST_F(SessionLoggerTest, QuotesOnlyWhereNeeded) {
    struct Case {
        std::string status;
        std::string written;
    };
    const Case cases[] = {
        {"stopped", "stopped"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(formats::csv_field(c.status), c.written);

    // The key is used twice: as it stands in the file name, and quoted as the first field of the
    // row.
    auto log = logger("key,with comma");
    play(log, at(2025, 1, 1, 0, 0, 0), at(2025, 1, 1, 0, 0, 1), 0, 0, "st\"op");
    EXPECT_EQ(read_file(dir / "key,with comma_sessions.csv"),
              std::string(HEADER) +
                  "\"key,with comma\",\"st\"\"op\",2025-01-01T00:00:00,2025-01-01T00:00:01,1,ko,0,0,0,0,0,0\r\n");
}

TEST_F(SessionLoggerTest, DurationsFollowTheWallClockTruncatedTowardZero) {
    struct Case {
        system_clock::time_point from, to;
        std::string times_and_duration;
    };
    // In the first case 23:59:58.5 to 00:00:02.1 is 3.6 s, cut to 3. In the second, rounding down
    // would give -3 instead of -2. In the last, 0.999 s gives 0 although the printed seconds
    // differ by one.
    const Case cases[] = {
        // Across midnight: two dates, the whole span counted.
        {at(2025, 3, 14, 23, 59, 58, 500), at(2025, 3, 15, 0, 0, 2, 100), "2025-03-14T23:59:58,2025-03-15T00:00:02,3"},
        // The clock set back during the session: -2.7 s is written as -2.
        {at(2025, 3, 14, 12, 0, 5, 0), at(2025, 3, 14, 12, 0, 2, 300), "2025-03-14T12:00:05,2025-03-14T12:00:02,-2"},
        // Fractions are cut from the printed times, never rounded up.
        {at(2025, 3, 14, 12, 0, 0, 999), at(2025, 3, 14, 12, 0, 1, 998), "2025-03-14T12:00:00,2025-03-14T12:00:01,0"},
    };
    for (const Case& c : cases) {
        // Each case expects a file with a header and a single row, so the previous case's file has
        // to go.
        std::filesystem::remove_all(dir);
        auto log = logger("g");
        play(log, c.from, c.to, 0, 0, "stopped");
        EXPECT_EQ(read_file(dir / "g_sessions.csv"),
                  std::string(HEADER) + "g,stopped," + c.times_and_duration + ",ko,0,0,0,0,0,0\r\n");
    }
}

TEST_F(SessionLoggerTest, FinishWithoutStartTouchesNothingAndSecondFinishWritesNothing) {
    auto log = logger("g");
    // No time has been pushed yet, so this finish must return before it reads the clock. The same
    // holds for the second finish further down.
    log.finish("stopped");
    EXPECT_FALSE(std::filesystem::exists(dir));

    clock.push(at(2025, 1, 1, 0, 0, 0));
    log.start();
    EXPECT_TRUE(std::filesystem::is_directory(dir)) << "start creates the directory";
    clock.push(at(2025, 1, 1, 0, 0, 1));
    log.finish("stopped");
    log.finish("stopped");
    EXPECT_EQ(read_file(dir / "g_sessions.csv"),
              std::string(HEADER) + "g,stopped,2025-01-01T00:00:00,2025-01-01T00:00:01,1,ko,0,0,0,0,0,0\r\n");
    EXPECT_FALSE(log.active);
    EXPECT_TRUE(log.metrics.empty());
}

TEST_F(SessionLoggerTest, CountersWhileOpenAndClosed) {
    auto log = logger("g");
    log.increment("correct_actions", 5);
    log.set_metric("score", 9);
    EXPECT_TRUE(log.metrics.empty()) << "closed sessions drop updates";

    clock.push(at(2025, 1, 1, 0, 0, 0));
    log.start("ko");
    log.increment("correct_actions", 3);
    log.increment("correct_actions");
    // Any name is counted in memory, but a row has a fixed set of columns, so "stars" shows up in
    // metrics and not in the file.
    log.increment("stars", 2);
    log.set_metric("score", 4);
    // Replaces the "ko" given to start; the row is built at finish and shows the later value.
    log.set_metadata("language", "xx");
    EXPECT_EQ(log.metrics.at("correct_actions"), 4);
    EXPECT_EQ(log.metrics.at("stars"), 2);
    clock.push(at(2025, 1, 1, 0, 0, 0));
    log.finish("completed");
    // Unknown counters are not written; the language fact is.
    EXPECT_EQ(read_file(dir / "g_sessions.csv"),
              std::string(HEADER) + "g,completed,2025-01-01T00:00:00,2025-01-01T00:00:00,0,xx,0,4,0,0,0,4\r\n");
}

TEST_F(SessionLoggerTest, StartWhileOpenDropsTheOpenSession) {
    auto log = logger("g");
    clock.push(at(2025, 1, 1, 0, 0, 0));
    log.start();
    log.increment("wrong_actions", 2);
    clock.push(at(2025, 1, 1, 0, 0, 10));
    // The second start begins from zero: the row runs from second 10 to 11, the two wrong answers
    // are gone, and no row is written for the dropped session.
    log.start();
    clock.push(at(2025, 1, 1, 0, 0, 11));
    log.finish("stopped");
    EXPECT_EQ(read_file(dir / "g_sessions.csv"),
              std::string(HEADER) + "g,stopped,2025-01-01T00:00:10,2025-01-01T00:00:11,1,ko,0,0,0,0,0,0\r\n");
}

TEST_F(SessionLoggerTest, WriteFaultsAreReportedOnceAndTheGameGoesOn) {
    // root ignores directory permissions, and Windows a directory's read-only
    // mark; the other faults still run.
    struct Case {
        const char* name;
        std::function<std::filesystem::path()> prepare;  // returns the log directory
        bool needs_non_root;
    };
    const Case cases[] = {
        {"directory in the file's place",
         [&] {
             std::filesystem::create_directories(root / "dirfile" / "g_sessions.csv");
             return root / "dirfile";
         },
         false},
#ifdef __linux__
        {"full disk",
         [&] {
             std::filesystem::create_directories(root / "full");
             // /dev/full can be opened, but each write to it fails with "no space left", so the
             // fault comes at the write and not at the open.
             std::filesystem::create_symlink("/dev/full", root / "full" / "g_sessions.csv");
             return root / "full";
         },
         false},
#endif
        {"directory cannot be created",
         [&] {
             // A plain file stands where a parent folder is needed, so creating the path below it
             // fails, for root as well.
             std::ofstream(root / "plainfile") << "x";
             return root / "plainfile" / "logs";
         },
         false},
        {"read-only directory",
         [&] {
             std::filesystem::create_directories(root / "ro");
             std::filesystem::permissions(root / "ro", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
             return root / "ro";
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Skipped before any time is pushed, so the shared clock stays in step for the cases after
        // it.
        if (c.needs_non_root && !test_env::directory_permissions_bind()) continue;
        SessionLogger log("g", c.prepare(), clock);
        clock.push(at(2025, 1, 1, 0, 0, 0));
        clock.push(at(2025, 1, 1, 0, 0, 1));
        const std::string err = captured_stderr_of([&] {
            log.start();
            log.increment("correct_actions");
            log.finish("stopped");
        });
        EXPECT_NE(err.find("g_sessions.csv"), std::string::npos) << err;
        EXPECT_FALSE(log.active) << "the session closes all the same";
        // Every report is one line naming the file or directory.
        EXPECT_EQ(err.back(), '\n');
    }
}

// Where a copy of the game keeps its log. An installed copy (the installer's
// marker beside the program) writes only to the user's data folder and
// leaves its own folder, which updates and removal replace, untouched; any
// other copy writes beside itself and falls back on the user's folder.
TEST_F(SessionLoggerTest, AnInstalledCopyLogsInTheUsersFolderAndNeverBesideItself) {
    struct Case {
        const char* name;
        bool installed;
        bool user_has_data_folder;
        const char* rows_in;        // "program" or "data"
        const char* falls_back_to;  // "data", or "" for nowhere
    };
    const Case cases[] = {
        {"unzipped copy", false, true, "program", "data"},
        {"installed copy", true, true, "data", ""},
        {"installed copy of a user without a data folder", true, false, "program", ""},
        {"unzipped copy of a user without a data folder", false, false, "program", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path copy = root / c.name;
        const std::filesystem::path program = copy / "program";
        std::filesystem::create_directories(program);
        // The marker's presence is what makes a copy an installed one, so it must be there before
        // the place is chosen.
        if (c.installed) std::ofstream(program / os::INSTALLED_MARKER) << "installed\r\n";
        std::optional<std::filesystem::path> data;
        // The folder is named but not created, so the logger has to make it when the rows go
        // there.
        if (c.user_has_data_folder) data = copy / "data";

        const logs::LogPlace place = logs::choose_log_place(program, data);
        EXPECT_EQ(place.dir, copy / c.rows_in / "session_logs");
        // A place without a fallback is compared as an empty path, which is what "" in the table
        // stands for.
        EXPECT_EQ(place.fallback_dir.value_or(""),
                  *c.falls_back_to ? copy / c.falls_back_to / "session_logs" : std::filesystem::path());

        SessionLogger log("g", place, clock);
        play(log, at(2025, 1, 1, 0, 0, 0), at(2025, 1, 1, 0, 0, 2), 1, 0, "stopped");
        EXPECT_EQ(read_file(copy / c.rows_in / "session_logs" / "g_sessions.csv"),
                  std::string(HEADER) + "g,stopped,2025-01-01T00:00:00,2025-01-01T00:00:02,2,ko,0,1,0,0,0,1\r\n");
        // Checked both ways: the program folder holds session_logs exactly when the rows belong
        // there, so a stray folder beside an installed copy fails too.
        EXPECT_EQ(std::filesystem::exists(program / "session_logs"), std::string_view(c.rows_in) == "program");
    }
}

}  // namespace
