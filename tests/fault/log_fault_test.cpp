#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine_fixture.h"
#include "fault_support.h"
#include "writer_processes.h"

namespace fault_test {
namespace {

namespace fs = std::filesystem;
using engine_test::push_click;
using engine_test::push_key;
namespace keys = gfx::keys;

fs::path log_file(const fs::path& dir) { return dir / (std::string(GAME_KEY) + "_sessions.csv"); }

// ---------------------------------------------------------------------------
// Several copies of the game finishing sessions into one log at once.

#ifndef _WIN32
// Windows, which cannot fork, starts a writer program instead (writer_processes_windows.cpp).
bool run_writers(const fs::path& dir, int writers, int sessions) {
    return run_at_once(writers, [&](int w) { write_sessions(dir, w, sessions); });
}
#endif

TEST(SharedLog, ConcurrentWritersNeverTearARowOrRepeatTheHeader) {
    const fs::path root = test_env::make_temp_dir("ondari_shared_");
    // Many short rounds on fresh directories race the file's creation (who
    // writes the header); the last, long one races the appends.
    struct Round {
        int writers, sessions;
    };
    std::vector<Round> rounds(60, Round{4, 3});
    rounds.push_back({3, 400});
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        SCOPED_TRACE("round " + std::to_string(r));
        const fs::path dir = root / std::to_string(r);
        ASSERT_TRUE(run_writers(dir, rounds[r].writers, rounds[r].sessions));
        const LogCheck log = check_log(engine_test::read_file(log_file(dir)));
        EXPECT_TRUE(log.header_first);
        EXPECT_EQ(log.header_count, 1);
        EXPECT_EQ(log.bad_lines, 0) << log.first_bad;
        EXPECT_EQ(log.rows.size(), static_cast<std::size_t>(rounds[r].writers * rounds[r].sessions));
        for (const auto& row : log.rows) {
            ASSERT_EQ(row[0], GAME_KEY);
            ASSERT_TRUE(row[1] == "completed" || row[1] == "stopped") << row[1];
            ASSERT_TRUE(row[5] == "ko" || row[5] == "en") << row[5];
        }
        if (HasFailure()) break;
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

// ---------------------------------------------------------------------------
// The log cannot be written: the game reports it, keeps the rows waiting and
// plays on; once the fault is gone they go in.

class LogFaultTest : public engine_test::EngineTest {
protected:
    game::Game& make_logging_to(const fs::path& dir) {
        engine::EngineOptions o = options();
        o.log_dir = dir;
        game_ = std::make_unique<game::Game>(std::move(o), game::RandomSource(7));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return *game_;
    }

    // Starts a game, answers one question and leaves with Escape: one row.
    void play_and_leave() {
        push_key(keys::SPACE);
        frame();
        ASSERT_EQ(g().state, "playing");
        answer(true);
        push_key(keys::ESCAPE);
        frame();
        ASSERT_EQ(g().state, "menu");
        ASSERT_FALSE(g().session_active);
    }
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(LogFaultTest, UnwritableLogIsReportedPerRowTheGamePlaysOnAndTheRowsGoInLater) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> break_it;  // gives the log directory
        std::function<void(const fs::path&)> repair;
    };
    const Case cases[] = {
        {"a file where the directory should be",
         [](const fs::path& root) {
             std::ofstream(root / "blocked") << "not a directory";
             return root / "blocked" / "session_logs";
         },
         [](const fs::path& root) { fs::remove(root / "blocked"); }},
        {"a directory where the log file should be",
         [](const fs::path& root) {
             fs::create_directories(log_file(root / "logs"));
             return root / "logs";
         },
         [](const fs::path& root) { fs::remove(log_file(root / "logs")); }},
#ifdef __linux__
        {"a full disk",
         [](const fs::path& root) {
             fs::create_directories(root / "full");
             fs::create_symlink("/dev/full", log_file(root / "full"));
             return root / "full";
         },
         [](const fs::path& root) { fs::remove(log_file(root / "full")); }},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = c.break_it(log_dir);
        const std::string file = log_file(dir).string();
        make_logging_to(dir);

        testing::internal::CaptureStderr();
        play_and_leave();
        // A second session is left while its feedback shows.
        push_key(keys::SPACE);
        frame();
        const gfx::Rect r = g().option_rects[0];
        push_click(r.centerx(), r.centery());
        frame();
        EXPECT_EQ(g().state, "feedback");
        push_key(keys::ESCAPE);
        frame();
        EXPECT_EQ(g().state, "menu");
        const std::vector<std::string> reported = lines_of(testing::internal::GetCapturedStderr());
        if (HasFatalFailure()) return;

        // Where the folder is broken, the two answers' rows of the answer log
        // beside it are lost as well.
        int naming_the_file = 0;
        int naming_the_answer_log = 0;
        for (const std::string& line : reported) {
            EXPECT_TRUE(line.starts_with("ondari: ")) << line;
            naming_the_file += line.find(file) != std::string::npos;
            naming_the_answer_log += line.find("_answers.csv") != std::string::npos;
        }
        EXPECT_EQ(naming_the_file, 2) << "one line for each row that waits";
        EXPECT_LE(naming_the_answer_log, 2) << "at most one line for each answer row lost";
        EXPECT_LE(reported.size() - static_cast<std::size_t>(naming_the_file + naming_the_answer_log), 2u)
            << "at most one more per session for the directory";

        // The game goes on: frames draw, and once the fault is gone the
        // two rows that waited land with their header, then the next
        // session's row.
        frames(3);
        EXPECT_EQ(g().session_logger.waiting_rows(), 2);
        c.repair(log_dir);
        play_and_leave();
        const LogCheck log = check_log(engine_test::read_file(file));
        EXPECT_TRUE(log.header_first);
        EXPECT_EQ(log.bad_lines, 0) << log.first_bad;
        ASSERT_EQ(log.rows.size(), 3u);
        for (const auto& row : log.rows) EXPECT_EQ(row[1], "stopped");
        EXPECT_EQ(g().session_logger.waiting_rows(), 0);
    }
}

// A row that waits (the log's name is taken by a folder here, as a file that
// another program holds would be on Windows) is tried again every few
// seconds in the menu, never during a question, and the menu tells the
// staff how many rows wait until they are in.
TEST_F(LogFaultTest, WaitingRowsAreTriedAgainAwayFromTheQuestionsAndTheMenuSaysHowMany) {
    const fs::path dir = log_dir / "held";
    fs::create_directories(log_file(dir));
    make_logging_to(dir);
    testing::internal::CaptureStderr();
    play_and_leave();
    frame();
    EXPECT_EQ(g().session_logger.waiting_rows(), 1);
    EXPECT_EQ(g().ui_renderer->staff_note, gamedata::waiting_rows_note(1));

    // A game begun while the row waits: the fault goes, but nothing is
    // tried while the questions are open.
    push_key(keys::SPACE);
    frame();
    ASSERT_EQ(g().state, "playing");
    fs::remove(log_file(dir));
    frames(2 * engine::LOG_RETRY_FRAMES);
    EXPECT_FALSE(fs::exists(log_file(dir)));
    push_key(keys::ESCAPE);
    frame();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(check_log(engine_test::read_file(log_file(dir))).rows.size(), 2u) << "the waiting row, then this one";
    EXPECT_EQ(g().ui_renderer->staff_note, "");

    // Held again: this time the menu's retry brings it in once the log is free.
    fs::rename(log_file(dir), dir / "aside.csv");
    fs::create_directories(log_file(dir));
    testing::internal::CaptureStderr();
    play_and_leave();
    testing::internal::GetCapturedStderr();
    frame();
    EXPECT_EQ(g().session_logger.waiting_rows(), 1);
    fs::remove(log_file(dir));
    fs::rename(dir / "aside.csv", log_file(dir));
    frames(engine::LOG_RETRY_FRAMES);
    EXPECT_EQ(g().session_logger.waiting_rows(), 0);
    EXPECT_EQ(check_log(engine_test::read_file(log_file(dir))).rows.size(), 3u);
    EXPECT_EQ(g().ui_renderer->staff_note, "");
}

}  // namespace
}  // namespace fault_test
