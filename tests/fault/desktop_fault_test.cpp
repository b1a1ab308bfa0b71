#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine_fixture.h"
#include "fault_support.h"
#include "game/desktop_failure.h"
#include "game/entry.h"
#include "gamedata/failure_texts.h"

namespace fault_test {
namespace {

namespace fs = std::filesystem;
namespace keys = gfx::keys;

// What run_desktop told of a failure: its standard error, and the boxes it
// showed, each with the session rows on disk at the moment it was shown.
struct Told {
    std::ostringstream err;
    struct Box {
        std::string title;
        std::string text;
        std::string log_then;
    };
    std::vector<Box> boxes;
    fs::path log_file;

    game::MessageBoxShow box_show() {
        return [this](const std::string& title, const std::string& text) {
            boxes.push_back({title, text, fs::exists(log_file) ? engine_test::read_file(log_file) : ""});
            return true;
        };
    }
    // One line on standard error and one box, both of the given failure.
    void expect_one_told(const gamedata::FailureText& text, std::string_view reason) const {
        const std::string line = err.str();
        EXPECT_EQ(line.find("ondari: " + std::string(text.what_failed) + " (" + std::string(reason) + "). " +
                            std::string(text.what_to_do) + "\n"),
                  0u)
            << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, gamedata::FAILURE_BOX_TITLE);
        EXPECT_EQ(boxes[0].text, text.box_text);
    }
};

class DesktopFaultTest : public engine_test::EngineTest {};

// run_desktop's loop ends in a failure thrown from a frame; the open
// session, if any, is closed as stopped before the player is told, and the
// program exits 1.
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
        const fs::path dir = log_dir / c.name;
        int frames_run = 0;
        std::string state_at_throw;
        const game::GameFactory factory = [&]() -> std::unique_ptr<engine::ChoiceGame> {
            engine::EngineOptions o = options();
            o.log_dir = dir;
            auto game = std::make_unique<game::Game>(std::move(o), game::RandomSource(3));
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            if (c.start_game) engine_test::push_key(keys::SPACE);
            engine::ChoiceGame* raw = game.get();
            const auto fail_in_state = [&c, &frames_run, &state_at_throw, raw] {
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

        Told told;
        const fs::path file = dir / (std::string(GAME_KEY) + "_sessions.csv");
        told.log_file = file;
        EXPECT_EQ(game::run_desktop(factory, told.err, told.box_show()), 1);
        EXPECT_EQ(state_at_throw, c.throw_in_state);
        EXPECT_LE(frames_run, 5) << "the loop ended at the failure";
        told.expect_one_told(gamedata::FRAME_FAILED_TEXT, "frame failure");
        if (c.rows == 0) {
            EXPECT_FALSE(fs::exists(file));
            continue;
        }
        ASSERT_FALSE(told.boxes.empty());
        EXPECT_EQ(told.boxes[0].log_then, engine_test::read_file(file)) << "the row was on disk before the box";
        const LogCheck log = check_log(engine_test::read_file(file));
        EXPECT_TRUE(log.header_first);
        EXPECT_EQ(log.bad_lines, 0) << log.first_bad;
        ASSERT_EQ(log.rows.size(), c.rows);
        EXPECT_EQ(log.rows[0][1], "stopped");
        EXPECT_EQ(std::stoi(log.rows[0][7]) + std::stoi(log.rows[0][8]), c.answer ? 1 : 0) << "answers given";
    }
}

TEST_F(DesktopFaultTest, FailureInConstructionIsToldAndWritesNoRow) {
    const fs::path dir = log_dir / "never";
    bool asked = false;
    const game::GameFactory factory = [&]() -> std::unique_ptr<engine::ChoiceGame> {
        asked = true;
        engine::EngineOptions o = options();
        o.log_dir = dir;
        auto game = std::make_unique<game::Game>(std::move(o), game::RandomSource(3));
        throw std::runtime_error("construction failure");
    };
    Told told;
    EXPECT_EQ(game::run_desktop(factory, told.err, told.box_show()), 1);
    EXPECT_TRUE(asked);
    told.expect_one_told(gamedata::START_FAILED_TEXT, "construction failure");
    EXPECT_FALSE(fs::exists(dir));
    // SDL is shut down and starts again for the next game.
    EXPECT_FALSE(gfx::is_started());
    make();
    engine_test::push_key(keys::SPACE);
    frame();
    EXPECT_EQ(g().state, "playing");
}

// No display: SDL's video cannot start, the game is never asked for, and the
// player is told that no screen could be opened.
TEST_F(DesktopFaultTest, NoScreenIsToldBeforeAnyGameIsMade) {
    gfx::quit();
    // SDL forgets its hints when it shuts down, so this one ends with the run.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no_such_display", SDL_HINT_OVERRIDE);
    bool asked = false;
    const game::GameFactory factory = [&]() -> std::unique_ptr<engine::ChoiceGame> {
        asked = true;
        return nullptr;
    };
    Told told;
    EXPECT_EQ(game::run_desktop(factory, told.err, told.box_show()), 1);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(gfx::is_started());
    EXPECT_NE(told.err.str().find(gamedata::NO_SCREEN_TEXT.what_failed), std::string::npos) << told.err.str();
    ASSERT_EQ(told.boxes.size(), 1u);
    EXPECT_EQ(told.boxes[0].text, gamedata::NO_SCREEN_TEXT.box_text);
    make();
    EXPECT_EQ(g().state, "menu");
}

// A failure's reason on standard error keeps to one line and leaves out the
// paths of a file system error, which may hold a person's name.
TEST(DesktopFailureReason, OneLineWithoutPaths) {
    const auto reason_of = [](auto failure) { return game::failure_reason(std::make_exception_ptr(failure)); };
    EXPECT_EQ(reason_of(std::runtime_error("two\nlines")), "two lines");
    EXPECT_EQ(reason_of(std::runtime_error("")), "no reason given");
    EXPECT_EQ(reason_of(42), "an unknown failure");
    const std::string fs_reason = reason_of(fs::filesystem_error(
        "cannot open", fs::path("logs/김영희"), std::make_error_code(std::errc::permission_denied)));
    EXPECT_EQ(fs_reason.find("김영희"), std::string::npos) << fs_reason;
    EXPECT_EQ(fs_reason, std::make_error_code(std::errc::permission_denied).message());
}

}  // namespace
}  // namespace fault_test
