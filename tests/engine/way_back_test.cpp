/*
 * Checks the ways into a game and back out of it on the desktop: the start button, the focus
 * order, and the button that returns to the menu. Each case makes a fresh game, brings it to a
 * state with reach(), sends one press or a few keys, and then reads the state, the focus index and
 * the session log. The log outlives the single game within a test, so its row count grows from
 * case to case. Two tests look at the drawing and at the browser build instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "screens/residents_view.h"
#include "engine_fixture.h"

// The desktop menu's start button, and "처음 화면으로" on the play screen and
// the level-complete screen: by mouse, by finger and by keyboard.
namespace {

using engine_test::push_click;
using engine_test::push_key;
using engine_test::push_tap;
namespace keys = gfx::keys;

class WayBackTest : public engine_test::EngineTest {
protected:
    // Works out the menu's buttons with the game's current settings, so a press lands on their
    // real places whatever the screen size.
    std::vector<screens::ResidentButton> menu() {
        return screens::menu_buttons(g().settings, g().language_manager, g().residents.continue_level());
    }
    void key(int k) {
        push_key(k);
        frame();
    }
    // A press after the pause that keeps a double click from counting twice.
    void press(const gfx::Rect& r, bool finger) {
        now_ms += 1000.0;
        if (finger) {
            push_tap(r.centerx(), r.centery());
        } else {
            push_click(r.centerx(), r.centery());
        }
        frame();
    }
};

TEST_F(WayBackTest, TheStartButtonIsFirstLargeAndStartsByMouseTouchAndKeys) {
    make();
    const std::vector<screens::ResidentButton> buttons = menu();
    ASSERT_GE(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].action, screens::ResidentAction::start_game);
    EXPECT_EQ(buttons[0].label, "시작하기");
    EXPECT_GE(buttons[0].rect.width, buttons[1].rect.width) << "the largest of the menu";
    EXPECT_GE(buttons[0].rect.height, buttons[1].rect.height);
    EXPECT_LT(buttons[0].rect.bottom(), buttons[1].rect.y) << "above who plays, as the focus goes";

    struct Case {
        const char* name;
        bool finger;
        int key;  // 0: a press on the button
    };
    for (const Case c : {Case{"mouse", false, 0}, Case{"finger", true, 0}, Case{"Return", false, keys::RETURN},
                         Case{"Space", false, keys::SPACE}}) {
        SCOPED_TRACE(c.name);
        make();
        if (c.key != 0) {
            key(c.key);
        } else {
            press(menu()[0].rect, c.finger);
        }
        EXPECT_EQ(g().state, "playing");
        EXPECT_TRUE(g().session_active);
    }
    // Empty space still starts, as before.
    make();
    // No button's rectangle but a made-up spot on empty ground; press() hits its middle.
    press({40, 40, 10, 10}, false);
    EXPECT_EQ(g().state, "playing");
}

TEST_F(WayBackTest, TheMenuFocusGoesFromTheStartButtonOnAndReturnPressesTheFocusedOne) {
    make();
    key(keys::TAB);
    EXPECT_EQ(g().menu_focus_index, 1u);
    // The focus has moved off the start button, so Return must open the chooser and not start a
    // game.
    key(keys::RETURN);
    EXPECT_TRUE(g().residents_screen.is_open()) << "Return presses 하시는 분 고르기";
    EXPECT_EQ(g().state, "menu");
    key(keys::ESCAPE);
    ASSERT_FALSE(g().residents_screen.is_open());
    EXPECT_EQ(g().menu_focus_index, 0u) << "the menu opens again on its start button";
    // Up from below reaches the start button too.
    key(keys::DOWN);
    EXPECT_EQ(g().menu_focus_index, 1u);
    key(keys::UP);
    EXPECT_EQ(g().menu_focus_index, 0u);
    key(keys::SPACE);
    EXPECT_EQ(g().state, "playing");
}

TEST_F(WayBackTest, BackToTheMenuLeavesAStoppedRowFromTheQuestionTheMessageAndTheLevelsEnd) {
    struct Case {
        const char* from;
        bool finger;
    };
    int rows = 0;
    for (const Case c : {Case{"playing", false}, Case{"feedback", true}, Case{"level_complete", false},
                         Case{"level_complete", true}}) {
        SCOPED_TRACE(std::string(c.from) + (c.finger ? " by finger" : " by mouse"));
        make();
        reach(c.from);
        ASSERT_EQ(g().state, c.from);
        // The level-complete screen keeps a rectangle of its own for this button; the question and
        // the message share the other.
        const gfx::Rect back = g().state == "level_complete" ? g().level_back_rect : g().back_rect;
        EXPECT_GE(back.width, 64);
        EXPECT_GE(back.height, 64);
        press(back, c.finger);
        EXPECT_EQ(g().state, "menu");
        EXPECT_FALSE(g().session_active);
        // All four games write to the same log, so the count goes 1, 2, 3, 4: each way back adds
        // exactly one row.
        ASSERT_EQ(static_cast<int>(log_rows().size()), ++rows);
        EXPECT_NE(log_rows().back().find(",stopped,"), std::string::npos) << log_rows().back();
    }
    // Elsewhere on the level-complete screen the next level starts, as before.
    make();
    reach("level_complete");
    press({40, 40, 10, 10}, false);
    EXPECT_EQ(g().state, "playing");
    // Level 2 shows that the press went on with the game and did not start a new one.
    EXPECT_EQ(g().level_manager->get_level_info().level, 2);
}

TEST_F(WayBackTest, TheFocusReachesTheWayBackLastAndOnlyByTab) {
    make();
    reach("playing");
    // The answers have the focus indices 0 to answers - 1, and the way back takes the next one,
    // answers. With three answers, Tab goes 1, 2, 3 and then 0 again.
    const int answers = static_cast<int>(g().option_rects.size());
    // The arrows stay among the answers, Up from the top row included.
    key(keys::UP);
    EXPECT_LT(g().keyboard_focus_index, answers);
    for (int i = 1; i < answers; ++i) {
        key(keys::TAB);
        EXPECT_EQ(g().keyboard_focus_index, i);
    }
    key(keys::TAB);
    EXPECT_EQ(g().keyboard_focus_index, answers) << "after the last answer";
    key(keys::TAB);
    EXPECT_EQ(g().keyboard_focus_index, 0) << "and round again";
    // From index 0, as many Tabs as there are answers end on the way back, where Return leaves
    // without answering.
    for (int i = 0; i < answers; ++i) key(keys::TAB);
    key(keys::RETURN);
    EXPECT_EQ(g().state, "menu");
    EXPECT_EQ(g().total_trials, 0) << "nothing was answered";
    ASSERT_EQ(log_rows().size(), 1u);

    make();
    reach("level_complete");
    // One Tab is enough here. Space then presses the focused button; without the Tab it would
    // start the next level.
    key(keys::TAB);
    key(keys::SPACE);
    EXPECT_EQ(g().state, "menu");
    // One row from each of the two games in this test.
    ASSERT_EQ(log_rows().size(), 2u);
    EXPECT_NE(log_rows().back().find(",stopped,"), std::string::npos);
}

// In the top bar the instruction, the score and the button keep apart, on
// the smallest screen too: the instruction moves or shrinks to the room left.
TEST_F(WayBackTest, TheTopBarsPartsKeepApart) {
    for (const auto& [w, h] : {std::pair{1440, 900}, std::pair{1100, 740}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        make(w, h);
        reach("playing");
        // Draws once more, so that the pixels read below belong to the current state.
        g().render();
        const gfx::Rect back = g().back_rect;
        // Compares exact colors and leaves alpha out. Blended pixels at the edge of a letter match
        // neither color, so the measured edges can lie slightly inside the visible ones.
        const auto is = [](gfx::Color a, gfx::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
        // Both start values mean "not found": -1 and the button's own edge. If either text is
        // missing, its check after the loops fails.
        int instruction_right = -1;
        int score_left = back.x;
        for (int y = 24; y < 104; ++y) {
            // Scans from a third of the width, 480 of 1440 or 366 of 1100, up to the button, for
            // the rightmost pixel of the instruction and the leftmost of the score.
            for (int x = w / 3; x < back.x - 1; ++x) {
                const gfx::Color c = g().screen.get_at(x, y);
                if (is(c, gamedata::COLORS.HEADER)) instruction_right = std::max(instruction_right, x);
                if (is(c, gamedata::COLORS.BLACK)) score_left = std::min(score_left, x);
            }
        }
        EXPECT_GT(instruction_right, 0) << "the instruction shows";
        EXPECT_LT(score_left, back.x) << "the score shows";
        // At least 12 pixels stay free between them: an instruction ending at 700 needs a score
        // starting at 713 or later.
        EXPECT_LT(instruction_right + 12, score_left) << "the instruction runs into the score";
    }
}

// The page has its own "처음 화면으로": the browser build's canvas has none.
TEST_F(WayBackTest, TheBrowserBuildHasNoneOfItsOwn) {
    make(1440, 900, true);
    reach("playing");
    EXPECT_TRUE(g().back_rect.empty());
    const int answers = static_cast<int>(g().option_rects.size());
    // Without a button of its own the focus has no extra stop: as many Tabs as answers come
    // straight back to 0, where the desktop would be on the way back.
    for (int i = 0; i < answers; ++i) key(keys::TAB);
    EXPECT_EQ(g().keyboard_focus_index, 0);
}

}  // namespace
