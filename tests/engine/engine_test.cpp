/*
 * Drives the whole game as a player would: events go into the SDL queue, frame() runs one step,
 * and the tests look at the state, the totals, the button rectangles and the session log. Time
 * moves only where a test or frame() moves now_ms, so pauses can be hit to the millisecond. Events
 * pushed before one frame() are handled in that frame, in order, and several tests depend on it.
 * At the end come checks of two plain functions and of the text blocks for the browser page.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/choice_engine.h"
#include "engine_fixture.h"

namespace engine_test {
namespace {

using gfx::Rect;
namespace keys = gfx::keys;

TEST_F(EngineTest, LayoutTablesAtBothScreenSizes) {
    struct Case {
        int width, height;
        Rect board, prompt;
        std::vector<Rect> buttons;  // four options
    };
    // The figures fit together: at 1440 wide two buttons of 548 and a gap of 24 make the board's
    // 1120, and the second row starts at 436 + 126 + 24 = 586. At 740 high the buttons shrink to
    // 121, so the last one ends at 702.
    const Case cases[] = {
        {1440, 900, {160, 130, 1120, 280}, {188, 158, 1064, 224},
         {{160, 436, 548, 126}, {732, 436, 548, 126}, {160, 586, 548, 126}, {732, 586, 548, 126}}},
        {1100, 740, {40, 130, 1020, 280}, {68, 158, 964, 224},
         {{40, 436, 498, 121}, {562, 436, 498, 121}, {40, 581, 498, 121}, {562, 581, 498, 121}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        make(c.width, c.height);
        g()._layout(4);
        EXPECT_EQ(g().board_rect, c.board);
        EXPECT_EQ(g().prompt_rect, c.prompt);
        EXPECT_EQ(g().option_rects, c.buttons);
        g()._layout(3);
        // Three options take the first three places of four; nothing moves or widens to fill the
        // empty one.
        EXPECT_EQ(g().option_rects, std::vector<Rect>(c.buttons.begin(), c.buttons.begin() + 3));
        // One row of two; six (every mood's word) in two rows of three, as
        // high as four and on the screen at both sizes.
        g()._layout(2);
        // A single row keeps the full height of 126 even on the small screen, where two rows get
        // 121.
        EXPECT_EQ(g().option_rects[1].height, 126);
        g()._layout(6);
        ASSERT_EQ(g().option_rects.size(), 6u);
        EXPECT_EQ(g().option_rects[2].y, g().option_rects[0].y);
        EXPECT_EQ(g().option_rects[3].x, g().board_rect.x);
        // Three columns and their gaps need not divide the board's width evenly, hence the two
        // pixels of tolerance.
        EXPECT_NEAR(g().option_rects[2].right(), g().board_rect.right(), 2);
        EXPECT_EQ(g().option_rects[5].height, c.buttons[3].height);
        EXPECT_LE(g().option_rects[5].bottom(), c.height);
    }
}

TEST_F(EngineTest, KeysThatDoNothingInTheirState) {
    // The tests reads the menu's state after each key, so a key that started a game would be
    // caught at once.
    make();
    // Escape and keypad Enter in the menu.
    for (int key : {keys::ESCAPE, keys::KP_ENTER, static_cast<int>('x')}) {
        push_key(key);
        frame();
        EXPECT_EQ(g().state, "menu");
    }
    EXPECT_FALSE(g().session_active);

    // On the guide screen Space and Return do nothing; a press returns.
    push_key(keys::I);
    frame();
    ASSERT_EQ(g().state, "license");
    for (int key : {keys::SPACE, keys::RETURN, keys::KP_ENTER}) {
        push_key(key);
        frame();
        EXPECT_EQ(g().state, "license");
    }
    // The corner holds no button: on the guide a press anywhere goes back.
    push_click(5, 5);
    frame();
    EXPECT_EQ(g().state, "menu");
    push_key(keys::I);
    // Both keys are handled in the same frame, one after the other, so the guide opens and closes
    // before anything is drawn.
    push_key(keys::ESCAPE);
    frame();
    EXPECT_EQ(g().state, "menu") << "Escape leaves the guide";
}

TEST_F(EngineTest, EscapeOnCompletionScreensDoesNothing) {
    make();
    push_key(keys::SPACE);
    frame();
    for (int q = 0; q < 5; ++q) answer(true);
    ASSERT_EQ(g().state, "level_complete");
    push_key(keys::ESCAPE);
    push_key(keys::KP_ENTER);
    frame();
    EXPECT_EQ(g().state, "level_complete");
    EXPECT_TRUE(g().session_active);

    // Set by hand to save playing twenty levels; only the key's effect on this state matters here.
    g().state = "game_complete";
    push_key(keys::ESCAPE);
    frame();
    EXPECT_EQ(g().state, "game_complete");
}

TEST_F(EngineTest, PressesOutsideEveryButtonDoNothing) {
    make();
    // Started with a key on purpose. A click would open a pause in which further presses are
    // ignored, and the misses below would then prove nothing.
    push_key(keys::RETURN);
    frame();
    ASSERT_EQ(g().state, "playing");
    const auto& r = g().option_rects;
    // A rectangle's right() is the first column outside it: button 0 covers 160 to 707, so the gap
    // runs from 708 to 731, the column before button 1. Both ends of the gap are tried.
    const gfx::Point misses[] = {
        {r[0].right(), r[0].centery()},       // first column of the gap between 0 and 1
        {r[1].x - 1, r[0].centery()},         // last column of that gap
        {r[0].centerx(), r[0].bottom() + 12}, // gap between the rows
        {g().board_rect.centerx(), g().board_rect.centery()},
        {5, 5},
    };
    for (const gfx::Point& p : misses) {
        push_click(p.x, p.y);
        frame();
        EXPECT_EQ(g().state, "playing") << p.x << "," << p.y;
    }
    EXPECT_EQ(g().total_trials, 0);
    push_click(r[1].centerx(), r[1].centery(), SDL_BUTTON_RIGHT);
    frame();
    EXPECT_EQ(g().state, "playing") << "only the left button answers";
}

// SDL turns a tap into a finger and a left-button press of its own: the tap
// must act once. It lands where the first answer button is (or will be).
TEST_F(EngineTest, ATapIsOnePressInEveryState) {
    // The state is brought about with keys, then one tap is made. In "feedback" the tap must do
    // nothing, so the count stays at the one answer given before. "game_complete" has only five
    // answers because reach() jumps straight to level 20.
    struct Case {
        const char* state;
        const char* after;
        int trials_after;  // answers given once the tap is handled
        int level_after;   // 1-based
        bool session_after;
    };
    const Case cases[] = {
        {"menu", "playing", 0, 1, true},
        {"playing", "feedback", 1, 1, true},
        {"feedback", "feedback", 1, 1, true},
        {"level_complete", "playing", 5, 2, true},
        {"game_complete", "menu", 5, 20, false},
        {"license", "menu", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        make();
        reach(c.state);
        ASSERT_EQ(g().state, c.state);
        // Written as numbers because the menu and the guide have no question laid out yet; it is
        // the first button of the layout table for this screen size.
        const Rect button0{160, 436, 548, 126};
        push_tap(button0.centerx(), button0.centery());
        frame();
        EXPECT_EQ(g().state, c.after);
        EXPECT_EQ(g().total_trials, c.trials_after);
        EXPECT_EQ(levels().get_level_info().level, c.level_after);
        EXPECT_EQ(g().session_active, c.session_after);
    }
}

// A double click or double tap: its second press lands on the screen that
// the first one opened, usually on an answer button. Within half a second of
// a press that changed the screen it is ignored; from then on it counts.
TEST_F(EngineTest, ASecondPressWithinHalfASecondOfAScreenChangeIsIgnored) {
    struct Screen {
        const char* name;
        const char* first_opens;   // the state the first press leads to
        const char* second_opens;  // the state a second press that counts leads to
    };
    const Screen screens[] = {
        {"menu", "playing", "feedback"},
        {"level_complete", "playing", "feedback"},
        {"game_complete", "menu", "playing"},
        {"license", "menu", "playing"},
    };
    struct Second {
        double after_ms;  // 0: in the same batch of events as the first
        bool tap;
        bool counts;
    };
    // 499 and 500 stand on either side of the limit: the first is still ignored, the second
    // counts. Clicks and taps are mixed because the pause holds for both.
    const Second seconds[] = {{0, false, false}, {FRAME_MS, true, false}, {499, false, false}, {500, true, true}};
    const Rect button0{160, 436, 548, 126};
    for (const Screen& screen : screens) {
        for (const Second& second : seconds) {
            SCOPED_TRACE(std::string(screen.name) + ", second press after " + std::to_string(second.after_ms) + " ms");
            make();
            reach(screen.name);
            ASSERT_EQ(g().state, screen.name);
            const int trials = g().total_trials;
            // The clock stands still while a frame runs, so this is both the time of the first
            // press and the time its new screen is shown.
            const double first_at = now_ms;
            push_click(button0.centerx(), button0.centery());
            // With 0 no frame runs in between, and both presses wait in the queue for the same
            // one.
            if (second.after_ms > 0) {
                frame();
                EXPECT_EQ(g().state, screen.first_opens) << "a single press acts at once";
                // Replaces the 16 ms that frame() added, so the second press comes exactly
                // after_ms after the first.
                now_ms = first_at + second.after_ms;
            }
            if (second.tap) {
                push_tap(button0.centerx(), button0.centery());
            } else {
                push_click(button0.centerx(), button0.centery());
            }
            frame();
            EXPECT_EQ(g().state, second.counts ? screen.second_opens : screen.first_opens);
            if (!second.counts) {
                EXPECT_EQ(g().total_trials, trials) << "nothing answered";
            }
        }
    }
}

// The first question's picture is loaded while its frame is drawn, which on a
// slow machine takes a while; the double click's second press then waits in
// the queue. The pause counts from when the new screen is shown.
TEST_F(EngineTest, TheSecondPressIsIgnoredAfterASlowFirstFrame) {
    make();
    // A copy of the real drawing, called by the slow one and put back afterwards so that only the
    // first frame is slow.
    const std::function<void()> draw = g().frame_draw;
    g().frame_draw = [&] {
        draw();
        now_ms += 700.0;
    };
    push_click(5, 5);
    frame();
    ASSERT_EQ(g().state, "playing");
    g().frame_draw = draw;
    const Rect b = g().option_rects[0];
    // The clock is now at 716: the first press came at 0, drawing ended at 700 and frame() added
    // 16. Counted from the press, the half second would be over; counted from the shown screen,
    // only 16 ms have passed.
    push_click(b.centerx(), b.centery());
    frame();
    EXPECT_EQ(g().state, "playing");
    EXPECT_EQ(g().total_trials, 0);
}

TEST_F(EngineTest, KeysAndPressesThatChangeNothingLeaveTheNextPressFree) {
    make();
    // A click starts the game; Space a frame later still answers.
    push_click(5, 5);
    frame();
    ASSERT_EQ(g().state, "playing");
    push_key(keys::SPACE);
    frame();
    EXPECT_EQ(g().state, "feedback");
    frames(gamedata::FEEDBACK_DURATION);

    // Space opens level 2 from level complete; a click a frame later answers.
    for (int q = 1; q < 5; ++q) answer(true);
    ASSERT_EQ(g().state, "level_complete");
    push_key(keys::SPACE);
    frame();
    // A copy, as it is used again for the next question; button 0 keeps its place.
    const Rect b = g().option_rects[0];
    push_click(b.centerx(), b.centery());
    frame();
    EXPECT_EQ(g().state, "feedback") << "a key leaves no pause for the pointer";
    frames(gamedata::FEEDBACK_DURATION);

    // A click beside the buttons changes nothing, so a click a frame later counts.
    now_ms += 1000.0;
    push_click(g().board_rect.centerx(), g().board_rect.centery());
    frame();
    ASSERT_EQ(g().state, "playing");
    push_click(b.centerx(), b.centery());
    frame();
    EXPECT_EQ(g().state, "feedback");
    // One answer by Space, four by answer(), and the two clicks on the button make seven.
    EXPECT_EQ(g().total_trials, 7);
}

TEST_F(EngineTest, SpaceOnANewQuestionAnswersTheTopLeftButton) {
    make();
    push_key(keys::SPACE);
    frame();
    // Where the right word stands depends on the random source, so the expected score is worked
    // out before the key is pressed. The total and the level's own score are equal here because
    // this is the first level.
    const bool zero_is_right = right_index() == 0;
    push_key(keys::SPACE);
    frame();
    EXPECT_EQ(g().state, "feedback");
    EXPECT_EQ(g().total_trials, 1);
    EXPECT_EQ(g().total_score, zero_is_right ? 1 : 0);
    EXPECT_EQ(levels().score, zero_is_right ? 1 : 0);
}

TEST_F(EngineTest, NothingAnswersOrMovesDuringFeedback) {
    make();
    push_key(keys::SPACE);
    frame();
    // Puts the ring on button 1 while the click goes to button 0, so a ring that followed the
    // click or the later keys would show.
    push_key(keys::RIGHT);
    frame();
    ASSERT_EQ(g().keyboard_focus_index, 1);
    const auto& r = g().option_rects;
    push_click(r[0].centerx(), r[0].centery());
    frame();
    ASSERT_EQ(g().state, "feedback");
    // Four keys and a click wait for the same frame; a second answer from one of them would raise
    // the total above 1.
    for (int key : {keys::LEFT, keys::DOWN, keys::SPACE, keys::RETURN}) push_key(key);
    push_click(r[1].centerx(), r[1].centery());
    frame();
    EXPECT_EQ(g().keyboard_focus_index, 1) << "the ring stays where it was";
    EXPECT_EQ(g().total_trials, 1);
}

// Escape during the message, then a new game within the second: the message
// must not show over the new game's first question.
TEST_F(EngineTest, LeavingToTheMenuEndsTheMessage) {
    make();
    push_key(keys::SPACE);
    frame();
    push_key(keys::SPACE);
    frame();
    ASSERT_EQ(g().state, "feedback");
    // Far fewer than the 71 frames a message lasts, so its timer is still running when Escape
    // comes.
    frames(10);
    push_key(keys::ESCAPE);
    frame();
    ASSERT_EQ(g().state, "menu");
    push_key(keys::SPACE);
    frame();
    ASSERT_EQ(g().state, "playing");
    int messages = 0;
    // Takes the place of the real drawing and only counts. As the count covers a whole message's
    // length, a timer left over from the old game would show up in it.
    g().ui_renderer->draw_feedback = [&](const std::string&, gfx::Color) { ++messages; };
    frames(gamedata::FEEDBACK_DURATION);
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(g().feedback_timer, 0);
    EXPECT_EQ(g().state, "playing");
    EXPECT_EQ(levels().get_level_info().question, 1);
}

TEST_F(EngineTest, FeedbackShowsForSeventyOneFramesThenTheNextQuestion) {
    for (const bool web : {false, true}) {
        SCOPED_TRACE(web ? "browser" : "desktop");
        make(1440, 900, web);
        int feedback_frames = 0;
        // Set anew for each build, because make() creates a new game with a renderer of its own.
        g().ui_renderer->draw_feedback = [&](const std::string&, gfx::Color) { ++feedback_frames; };
        push_key(keys::SPACE);
        frame();
        const auto first = levels().current_trial->mood;
        // The key is only queued here. The loop's first frame handles it and is already counted as
        // a frame of feedback.
        push_key(keys::SPACE);  // frame N
        int frames_in_feedback = 0;
        while (true) {
            frame();
            if (g().state != "feedback") break;
            ++frames_in_feedback;
        }
        // The browser build moves on after fewer frames. The loop ends at the frame that opens the
        // next question, which is not counted, so both counters must agree.
        const int shown = web ? 59 : 71;
        EXPECT_EQ(frames_in_feedback, shown);
        EXPECT_EQ(feedback_frames, shown) << "the frame that advances draws no message";
        EXPECT_EQ(g().state, "playing");
        EXPECT_EQ(levels().current_trial_index, 1);
        EXPECT_NE(levels().current_trial->mood, first);
    }
}

TEST_F(EngineTest, LevelSummaryLine) {
    make();
    push_key(keys::SPACE);
    frame();
    // Only the third answer is wrong, which gives 4 of 5.
    for (int q = 0; q < 5; ++q) answer(q != 2);
    ASSERT_EQ(g().state, "level_complete");
    EXPECT_EQ(g().summary_lines, std::vector<std::string>{"이번 단계 점수 4 / 5"});
    push_click(1, 1);
    frame();
    EXPECT_EQ(g().state, "playing");
    // Levels are counted from 0 here, so 1 is the second level.
    EXPECT_EQ(levels().current_level, 1);
    EXPECT_EQ(g().total_score, 4) << "totals run across levels";
}

TEST_F(EngineTest, EventsAfterAWindowCloseAreNotActedOnButTheFrameRuns) {
    make();
    push_key(keys::SPACE);
    frame();
    push_key(keys::SPACE);
    frame();
    ASSERT_EQ(g().state, "feedback");
    // Remembered so that one frame's update can be told by the timer being exactly one lower.
    const int timer = g().feedback_timer;
    int draws = 0;
    g().ui_renderer->draw_feedback = [&](const std::string&, gfx::Color) { ++draws; };
    // The close goes in before the Escape. Acting on the Escape would change the state to the
    // menu, and that is what the check below rules out.
    push_quit();
    push_key(keys::ESCAPE);
    EXPECT_FALSE(frame());
    EXPECT_EQ(g().state, "feedback") << "the Escape after the close is dropped";
    EXPECT_EQ(g().feedback_timer, timer - 1) << "update still ran";
    EXPECT_EQ(draws, 1) << "draw still ran";
    EXPECT_FALSE(g().session_active);
    EXPECT_EQ(log_rows().size(), 1u);
}

TEST_F(EngineTest, WheelScrollsTheGuideOnlyDownwardFromTheTop) {
    make();
    push_wheel(-3);
    frame();
    EXPECT_EQ(g().license_scroll_offset, 0) << "no effect outside the guide";
    // The guide opens and the wheel turns in the same frame; the events are taken in order, so the
    // wheel already counts for the guide. Turning up at the top leaves the offset at 0.
    push_key(keys::I);
    push_wheel(2);
    frame();
    EXPECT_EQ(g().license_scroll_offset, 0);
    // Turning down is negative in SDL and adds to the offset, one for each notch: -25 gives 25.
    push_wheel(-25);
    frame();
    EXPECT_EQ(g().license_scroll_offset, 25) << "no upper limit";
    push_key(keys::ESCAPE);
    push_key(keys::I);
    frame();
    EXPECT_EQ(g().license_scroll_offset, 25) << "the guide opens where it was left";
}

TEST_F(EngineTest, AWholeGameWritesOneCompletedRow) {
    make();
    push_key(keys::SPACE);
    frame();
    int right = 0;
    for (int level = 0; level < 20; ++level) {
        for (int q = 0; q < 5; ++q) {
            // Every seventh answer is wrong, counted through the whole game: numbers 0, 7, 14 up
            // to 98 make 15 wrong and 85 right.
            const bool ok = (level * 5 + q) % 7 != 0;
            right += ok;
            answer(ok);
        }
        // The last level leads to the closing screen instead, so there is no next level to open.
        // Until then the session stays open and the log has no row.
        if (level < 19) {
            ASSERT_EQ(g().state, "level_complete") << level;
            EXPECT_TRUE(log_rows().empty());
            push_key(keys::RETURN);
            frame();
        }
    }
    ASSERT_EQ(g().state, "game_complete");
    EXPECT_EQ(g().total_trials, 100);
    EXPECT_EQ(g().total_score, right);
    auto rows = log_rows();
    ASSERT_EQ(rows.size(), 1u);
    // With 85 right answers the row ends in ",ko,0,85,15,0,0,85": after the language and the
    // levels come right, wrong, hints, restarts and score.
    const std::string counts = ",ko,0," + std::to_string(right) + "," + std::to_string(100 - right) + ",0,0," +
                               std::to_string(right);
    EXPECT_NE(rows[0].find("novari_53_emotion_recognition,completed,"), std::string::npos) << rows[0];
    EXPECT_TRUE(rows[0].ends_with(counts)) << rows[0];

    // Back to the menu, a new game: totals reset, a new session opens.
    push_click(10, 10);
    frame();
    ASSERT_EQ(g().state, "menu");
    push_quit();
    frame();
    EXPECT_EQ(log_rows().size(), 1u) << "closing in the menu writes nothing";
}

TEST_F(EngineTest, NewGameResetsTotalsAndLeavingWritesOneStoppedRow) {
    make();
    push_key(keys::SPACE);
    frame();
    answer(true);
    answer(false);
    push_key(keys::ESCAPE);
    frame();
    EXPECT_EQ(g().state, "menu");
    EXPECT_EQ(g().total_trials, 2) << "totals stay until the next game";
    ASSERT_EQ(log_rows().size(), 1u);
    EXPECT_NE(log_rows()[0].find(",stopped,"), std::string::npos);
    EXPECT_TRUE(log_rows()[0].ends_with(",ko,0,1,1,0,0,1")) << log_rows()[0];

    push_key(keys::SPACE);
    frame();
    EXPECT_EQ(g().total_trials, 0);
    EXPECT_EQ(g().total_score, 0);
    EXPECT_TRUE(g().session_active);
    answer(true);
    push_quit();
    frame();
    ASSERT_EQ(log_rows().size(), 2u);
    EXPECT_TRUE(log_rows()[1].ends_with(",ko,0,1,0,0,0,1")) << log_rows()[1];
    // Called directly, although the close has already ended the session; without an open session
    // no row may be added.
    g()._finish_session("stopped");
    EXPECT_EQ(log_rows().size(), 2u) << "closing twice writes one row";
}

TEST_F(EngineTest, ClosingOnTheLevelCompleteScreenWritesStopped) {
    make();
    push_key(keys::SPACE);
    frame();
    for (int q = 0; q < 5; ++q) answer(true);
    // Finishing a level does not end the session: it is still open on this screen, so the close
    // has to write its row.
    push_quit();
    EXPECT_FALSE(frame());
    ASSERT_EQ(log_rows().size(), 1u);
    EXPECT_NE(log_rows()[0].find(",stopped,"), std::string::npos);
}

TEST_F(EngineTest, FocusMovesWithTheArrowsAndAnswersTheFocusedButton) {
    // The seed settles the questions. The moves below need a first question with three options,
    // laid out as 0 and 1 above and 2 alone below.
    make(1440, 900, false, 5);
    push_key(keys::SPACE);
    frame();
    push_key(keys::DOWN);
    frame();
    EXPECT_EQ(g().keyboard_focus_index, 2);
    push_key(keys::RIGHT);
    frame();
    // There is no button 3 to the right of 2, so the ring goes to 1; it neither stays nor starts
    // again at 0.
    EXPECT_EQ(g().keyboard_focus_index, 1) << "three buttons: Right from 2 goes up to 1";
    const bool one_is_right = right_index() == 1;
    push_key(keys::RETURN);
    frame();
    EXPECT_EQ(g().total_score, one_is_right ? 1 : 0);
}

TEST(StudyLineFit, FiguresOfTheStudyScreen) {
    const auto big = gamedata::screen_settings_for(1440, 900);
    const auto small = gamedata::screen_settings_for(1100, 740);
    struct Case {
        gamedata::ScreenSettings settings;
        int room, lines;
        engine::StudyLineFit expected;
    };
    // The first figure is the room divided by the lines, within limits: 256 / 4 = 64 and 608 / 8 =
    // 76, but 608 / 7 = 86 is held at 82, and 256 / 8 = 32 is raised to 42. No lines at all gives
    // the largest size and must not divide by zero.
    const Case cases[] = {
        {big, 256, 3, {82, 49}}, {big, 256, 4, {64, 42}}, {big, 256, 5, {51, 34}}, {big, 256, 8, {42, 34}},
        {big, 608, 7, {82, 49}}, {big, 608, 8, {76, 50}}, {small, 110, 1, {68, 40}}, {small, 110, 2, {55, 36}},
        {small, 110, 3, {36, 28}}, {big, 256, 0, {82, 49}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::fit_study_lines(c.room, c.lines, c.settings), c.expected)
            << c.settings.SCREEN_HEIGHT << " room " << c.room << " lines " << c.lines;
    }
}

TEST(CssColor, ColoursBecomeHexTextOtherValuesPassThrough) {
    // 52, 46 and 54 are 34, 2e and 36 in hex. The next case has an alpha of 128, which the text
    // leaves out.
    EXPECT_EQ(engine::_css_color(gfx::rgb(52, 46, 54)), engine::StyleValue(std::string("#342e36")));
    EXPECT_EQ(engine::_css_color(gfx::Color{52, 46, 54, 128}), engine::StyleValue(std::string("#342e36")));
    EXPECT_EQ(engine::_css_color(std::string("#abcdef")), engine::StyleValue(std::string("#abcdef")));
    EXPECT_EQ(engine::_css_color(7LL), engine::StyleValue(7LL));
}

TEST_F(EngineTest, BrowserBuildHandsAnswerTextsToThePage) {
    make(1440, 900, true);
    push_key(keys::SPACE);
    frame();
    // The page gets one block per option, in the options' order and on the same rectangles that
    // the game uses for presses, so text and button cannot drift apart.
    const auto blocks = g()._build_web_content_blocks();
    const auto& options = levels().current_trial->options;
    ASSERT_EQ(blocks.size(), options.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Rect& r = g().option_rects[i];
        EXPECT_EQ((Rect{blocks[i].x, blocks[i].y, blocks[i].w, blocks[i].h}), r);
        EXPECT_EQ(blocks[i].text, options[i]);
        const std::vector<engine::StyleEntry> style = {{"fontSize", 49LL}, {"fontWeight", 800LL},
                                                       {"color", std::string("#342e36")}, {"paddingX", 14LL},
                                                       {"paddingY", 8LL}, {"lineHeight", 1.15}};
        // Comparing the lists also fixes the order of the entries, and whole numbers stay apart
        // from the fraction 1.15.
        EXPECT_EQ(blocks[i].style, style);
    }
}

TEST_F(EngineTest, DesktopKeepsNoWebContentBlocks) {
    make();
    // These keys lead through the guide, the menu, an open question and its feedback, so the
    // blocks are checked in each of the four.
    for (int key : {keys::I, keys::ESCAPE, keys::SPACE, keys::SPACE}) {
        push_key(key);
        frame();
        EXPECT_TRUE(g()._build_web_content_blocks().empty()) << g().state;
    }
}

}  // namespace
}  // namespace engine_test
