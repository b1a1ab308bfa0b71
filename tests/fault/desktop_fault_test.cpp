/*
 * Runs the real desktop loop with games rigged to throw and checks the exit code, the session log
 * and that a new game can start afterwards. Each factory hands run_desktop a game whose frame
 * hooks count frames and fail in a chosen state, or throws before handing one over. Local
 * variables captured by reference carry what happened back to the checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine_fixture.h"
#include "fault_support.h"
#include "game/entry.h"

namespace fault_test {
namespace {

namespace fs = std::filesystem;
namespace keys = gfx::keys;

class DesktopFaultTest : public engine_test::EngineTest {};

// run_desktop's loop ends in a failure thrown from a frame; the open
// session, if any, is closed as stopped and the program still exits 0.
TEST_F(DesktopFaultTest, FailureInAFrameClosesTheOpenSessionOnce) {
    struct Case {
        const char* name;
        bool start_game;
        bool answer;
        bool throw_in_draw;
        std::string_view throw_in_state;
        std::size_t rows;
    };
    // The loop draws only frames whose picture changed, so a failing draw
    // is keyed to the state it shows rather than to a frame number.
    const Case cases[] = {
        {"update throws with a question open", true, false, false, "playing", 1},
        {"draw throws while the feedback shows", true, true, true, "feedback", 1},
        {"update throws on the menu", false, false, false, "menu", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps its row count apart from the others'.
        const fs::path dir = log_dir / c.name;
        int frames_run = 0;
        std::string state_at_throw;
        const game::GameFactory factory = [&]() -> std::unique_ptr<engine::ChoiceGame> {
            engine::EngineOptions o = options();
            o.log_dir = dir;
            auto game = std::make_unique<game::Game>(std::move(o), game::RandomSource(3));
            // The flush must come before the Space is queued, or it would throw that key away too.
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            if (c.start_game) engine_test::push_key(keys::SPACE);
            // The hooks live inside the game they point to, so this pointer stays good whenever
            // they run.
            engine::ChoiceGame* raw = game.get();
            const auto fail_in_state = [&c, &frames_run, &state_at_throw, raw] {
                // Waiting for the third frame leaves time for the queued keys. With an answer,
                // Return is queued after the second update, so the feedback can be up when the
                // third frame draws.
                if (frames_run >= 3 && raw->state == c.throw_in_state) {
                    state_at_throw = raw->state;
                    throw std::runtime_error("frame failure");
                }
            };
            raw->frame_update = [&c, &frames_run, raw, fail_in_state] {
                frames_run += 1;
                if (!c.throw_in_draw) fail_in_state();
                raw->update();
                if (frames_run == 2 && c.answer) engine_test::push_key(keys::RETURN);
            };
            if (c.throw_in_draw) {
                raw->frame_draw = [raw, fail_in_state] {
                    fail_in_state();
                    raw->draw();
                };
            }
            return game;
        };

        EXPECT_EQ(game::run_desktop(factory), 0);
        // run_desktop swallows the exception, so this shows that the planned failure really
        // happened; an empty string would mean the loop ended some other way.
        EXPECT_EQ(state_at_throw, c.throw_in_state);
        EXPECT_LE(frames_run, 5) << "the loop ended at the failure";
        const fs::path file = dir / (std::string(GAME_KEY) + "_sessions.csv");
        if (c.rows == 0) {
            EXPECT_FALSE(fs::exists(file));
            continue;
        }
        const LogCheck log = check_log(engine_test::read_file(file));
        EXPECT_TRUE(log.header_first);
        EXPECT_EQ(log.bad_lines, 0) << log.first_bad;
        // Asserted, not just expected, because the next lines index the first row.
        ASSERT_EQ(log.rows.size(), c.rows);
        EXPECT_EQ(log.rows[0][1], "stopped");
        // The sum of the two counts is 1 whether the focused button was right or wrong.
        EXPECT_EQ(std::stoi(log.rows[0][7]) + std::stoi(log.rows[0][8]), c.answer ? 1 : 0) << "answers given";
    }
}

TEST_F(DesktopFaultTest, FailureInConstructionExitsCleanlyWithoutARow) {
    const fs::path dir = log_dir / "never";
    bool asked = false;
    const game::GameFactory factory = [&]() -> std::unique_ptr<engine::ChoiceGame> {
        asked = true;
        engine::EngineOptions o = options();
        o.log_dir = dir;
        // The game is complete when the throw comes, so unwinding destroys it before run_desktop
        // handles the error; neither step may create the log folder.
        auto game = std::make_unique<game::Game>(std::move(o), game::RandomSource(3));
        throw std::runtime_error("construction failure");
    };
    EXPECT_EQ(game::run_desktop(factory), 0);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(fs::exists(dir));
    // SDL is shut down and starts again for the next game.
    EXPECT_FALSE(gfx::is_started());
    make();
    engine_test::push_key(keys::SPACE);
    frame();
    EXPECT_EQ(g().state, "playing");
}

}  // namespace
}  // namespace fault_test
