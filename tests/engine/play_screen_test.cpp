#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "engine/choice_engine.h"
#include "engine_fixture.h"
#include "faces/face_drawer.h"

namespace engine_test {
namespace {

namespace keys = gfx::keys;
using gamedata::COLORS;

bool is(const gfx::Color& c, const gfx::Color& expected) {
    return c.r == expected.r && c.g == expected.g && c.b == expected.b;
}

// The screen as a PNG beside the test output, to see what a failing test saw.
void keep_picture(const gfx::Surface& screen, const std::string& name) {
    if (const char* dir = std::getenv("ONDARI_TEST_OUTPUT")) {
        std::filesystem::create_directories(dir);
        gfx::save_png(screen, std::string(dir) + "/play_screen." + name + ".png");
    }
}

// Pixels in rect that differ from colour.
int pixels_other_than(const gfx::Surface& s, const gfx::Rect& rect, gfx::Color colour) {
    int n = 0;
    for (int y = rect.y; y < rect.bottom(); ++y)
        for (int x = rect.x; x < rect.right(); ++x) n += !is(s.get_at(x, y), colour);
    return n;
}

TEST_F(EngineTest, FacePictureSitsCentredOnTheBoard) {
    make();
    push_key(keys::SPACE);
    frame();
    ASSERT_TRUE(levels().current_trial->face);
    EXPECT_TRUE(levels().current_trial->image.empty()) << "no picture file is read for a face";
    const engine::TrialFace& shown = *levels().current_trial->face;
    const gfx::Surface drawn = faces::draw_face(shown.person, shown.mood, shown.picture, shown.strength, 256);
    const gfx::Surface* face = &drawn;
    ASSERT_EQ(face->width(), 256);
    ASSERT_EQ(face->height(), 256);
    g().render();
    // Its opaque middle lands unchanged at the board's centre (720, 270),
    // its top-left corner at (592, 142).
    for (const gfx::Point p : {gfx::Point{128, 128}, gfx::Point{100, 150}}) {
        const gfx::Color want = face->get_at(p.x, p.y);
        ASSERT_EQ(want.a, 255);
        EXPECT_TRUE(is(g().screen.get_at(592 + p.x, 142 + p.y), want)) << p.x << "," << p.y;
    }
    EXPECT_TRUE(is(g().screen.get_at(591, 270), COLORS.WHITE));
}

// The browser's picture files come after the start: until the picture is on
// the screen, the answers wait (greyed, no press taken, nothing logged). (A
// face that cannot be drawn is not asked: tests/fault/asset_fault_test.cpp.)
TEST_F(EngineTest, MissingPictureHoldsTheAnswersInTheBrowser) {
    {
        make(1440, 900, true);
        push_key(keys::SPACE);
        frame();
        const auto face = levels().current_trial->face;
        levels().current_trial->face.reset();
        levels().current_trial->image = "no_such_face.png";
        g().render();
        const int inked = pixels_other_than(g().screen, g().prompt_rect(), COLORS.WHITE);
        const gfx::Rect first_answer = g().option_rects().at(0);
        const gfx::Color answer_fill = g().screen.get_at(first_answer.centerx(), first_answer.y + 12);
        EXPECT_EQ(inked, 0);
        EXPECT_EQ(g()._build_web_content_blocks().size(), levels().current_trial->options.size())
            << "no block for the prompt either";
        EXPECT_TRUE(is(answer_fill, COLORS.PANEL)) << "the answers look waiting";

        const auto answer_rows = [&] {
            const std::string answers = read_file(g().answer_logger.log_path());
            return std::count(answers.begin(), answers.end(), '\n');
        };
        const auto rows_before = answer_rows();
        push_click(first_answer.centerx(), first_answer.centery());
        push_key(keys::RETURN);
        frame();
        EXPECT_EQ(g().state(), engine::GameState::playing) << "no answer for an unseen face";
        EXPECT_EQ(g().total_trials(), 0);
        EXPECT_EQ(answer_rows(), rows_before) << "nothing logged";

        // The face arrives: the same question can now be answered.
        levels().current_trial->image.clear();
        levels().current_trial->face = face;
        frames(40);  // a press just after the screen changed is not taken
        push_click(first_answer.centerx(), first_answer.centery());
        frame();
        EXPECT_EQ(g().state(), engine::GameState::feedback);
        EXPECT_EQ(g().total_trials(), 1);
    }
}

// The ring follows the :focus-visible convention: a game key (the Space that
// started the game included) shows it, a pointer or touch press hides it.
TEST_F(EngineTest, FocusRingShowsWithKeysAndHidesWithPointerPresses) {
    const auto push_finger = [](float x, float y) {
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    const auto ring_drawn = [this](std::size_t button) {
        const gfx::Rect& r = g().option_rects()[button];
        int accent = 0;
        for (int x = r.x - 6; x < r.x - 2; ++x) accent += is(g().screen.get_at(x, r.centery()), COLORS.ACCENT);
        for (int y = r.y - 6; y < r.y - 2; ++y) accent += is(g().screen.get_at(r.centerx(), y), COLORS.ACCENT);
        return accent == 8;
    };
    struct Step {
        const char* input;
        std::function<void()> push;
        bool ring;
    };
    for (const bool web : {false, true}) {
        SCOPED_TRACE(web ? "browser" : "desktop");
        make(1440, 900, web);
        const std::vector<Step> steps{
            {"Space starts the game", [] { push_key(keys::SPACE); }, true},
            {"a click between the buttons", [] { push_click(720, 499); }, false},
            {"Right", [] { push_key(keys::RIGHT); }, true},
            {"a right-button click", [] { push_click(720, 499, SDL_BUTTON_RIGHT); }, true},
            {"a touch between the buttons", [&] { push_finger(720.0f / 1440, 499.0f / 900); }, false},
            {"Escape, then a click starts a new game",
             [] {
                 push_key(keys::ESCAPE);
                 push_click(720, 450);
             },
             false},
            {"Down", [] { push_key(keys::DOWN); }, true},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.input);
            step.push();
            frame();
            ASSERT_EQ(g().state(), engine::GameState::playing);
            g().render();
            const auto focused = static_cast<std::size_t>(g().keyboard_focus_index());
            EXPECT_EQ(ring_drawn(focused), step.ring);
            for (std::size_t i = 0; i < g().option_rects().size(); ++i) {
                if (i != focused) {
                    EXPECT_FALSE(ring_drawn(i)) << "button " << i;
                }
            }
        }
    }
}

// On a display scaled to 200 % the play screen is the same picture in twice
// the pixels: text, face, panels and the focus ring all grow with it, and a
// press lands in layout units. Anything drawn at its unscaled size would
// stand out once the picture is halved again.
TEST_F(EngineTest, ScaledScreenIsTheSamePictureInMorePixels) {
    const auto question_at = [this](double scale) {
        engine::EngineOptions o = options();
        o.settings.SCALE = scale;
        game_.reset();
        game_ = std::make_unique<game::Game>(o, game::RandomSource(42));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        push_key(keys::SPACE);  // the focus ring shows on the first answer
        frame();
        g().render();
        // In blocks of 4 x 4 layout units: the glyphs' edges, rasterised
        // anew at the larger size, fall a little differently within a pixel.
        return gfx::smooth_scale(g().screen, 360, 225);
    };
    const gfx::Surface plain = question_at(1.0);
    const gfx::Surface scaled = question_at(2.0);
    ASSERT_EQ(g().screen.pixel_size(), (std::pair{2880, 1800}));
    int unlike = 0;
    for (int y = 0; y < 225; ++y) {
        for (int x = 0; x < 360; ++x) {
            const gfx::Color a = plain.get_at(x, y), b = scaled.get_at(x, y);
            unlike += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 96;
        }
    }
    // A few blocks where a stroke falls on a block's edge; text at its
    // unscaled size in the larger picture makes a thousand.
    EXPECT_LT(unlike, 40) << "blocks of 4 x 4 unlike the unscaled picture's";
    if (HasFailure()) {
        keep_picture(plain, "unscaled");
        keep_picture(scaled, "scaled");
    }

    const gfx::Rect wrong = g().option_rects()[static_cast<std::size_t>(wrong_index())];
    push_click(2 * wrong.centerx(), 2 * wrong.centery());
    frame();
    EXPECT_EQ(g().state(), engine::GameState::feedback) << "a press in the window's pixels answers the button under it";
}

TEST_F(EngineTest, FocusRingAroundButtonZeroAfterTheStartingSpace) {
    make();
    push_key(keys::SPACE);
    frame();
    g().render();
    const int row = g().option_rects()[0].centery();
    for (int x = 154; x <= 157; ++x) EXPECT_TRUE(is(g().screen.get_at(x, row), COLORS.ACCENT)) << x;
    for (int x = 158; x <= 159; ++x) EXPECT_TRUE(is(g().screen.get_at(x, row), COLORS.BACKGROUND)) << x;
    EXPECT_TRUE(is(g().screen.get_at(160, row), COLORS.PANEL_BORDER));
    for (int y = 430; y <= 433; ++y) EXPECT_TRUE(is(g().screen.get_at(434, y), COLORS.ACCENT)) << y;
}

TEST_F(EngineTest, TopBarDuringFeedbackCountsTheAnswerJustGiven) {
    make();
    screens::Lines left, right;
    std::string center;
    g().ui_renderer->draw_top_bar = [&](const screens::Lines& l, const std::optional<std::string>& c,
                                        const std::optional<screens::Lines>& r) {
        left = l;
        center = c.value_or("");
        right = r.value_or(screens::Lines{});
    };
    push_key(keys::SPACE);
    frame();
    EXPECT_EQ(left, (screens::Lines{"단계 1", "문항 1 / 5"}));
    EXPECT_EQ(center, "어떤 마음인지 골라 주세요.");
    EXPECT_EQ(right, screens::Lines{"점수 0"});
    answer(true);
    const gfx::Rect r = g().option_rects()[static_cast<std::size_t>(right_index())];
    push_click(r.centerx(), r.centery());
    frame();
    ASSERT_EQ(g().state(), engine::GameState::feedback);
    EXPECT_EQ(left, (screens::Lines{"단계 1", "문항 2 / 5"}));
    EXPECT_EQ(right, screens::Lines{"점수 2"});
}

TEST_F(EngineTest, CompletionScreensGetTheirLines) {
    make();
    std::vector<std::pair<screens::Lines, bool>> level_calls;
    screens::Lines game_lines;
    g().ui_renderer->draw_level_complete = [&](const screens::Lines& l, bool last) {
        level_calls.emplace_back(l, last);
    };
    g().ui_renderer->draw_game_complete = [&](const screens::Lines& l) { game_lines = l; };
    push_key(keys::SPACE);
    frame();
    for (int q = 0; q < 5; ++q) answer(q < 3);
    ASSERT_FALSE(level_calls.empty());
    EXPECT_EQ(level_calls.back(), std::make_pair(screens::Lines{"이번 단계 점수 3 / 5"}, false));
    // The last level's four right answers add to the first level's three.
    g().start_level(gamedata::TOTAL_LEVELS - 1);
    for (int q = 0; q < 5; ++q) answer(q != 2);
    ASSERT_EQ(g().state(), engine::GameState::game_complete);
    EXPECT_EQ(game_lines, screens::Lines{"전체 점수 7 / 10"});
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

std::vector<std::uint8_t> pixels_of(const gfx::Surface& s) {
    const SDL_Surface* raw = s.sdl();
    const auto* bytes = static_cast<const std::uint8_t*>(raw->pixels);
    return {bytes, bytes + static_cast<std::size_t>(raw->pitch) * static_cast<std::size_t>(raw->h)};
}

// After a wrong answer the right button gets a green outline, twice the
// width of the buttons' own border, while the message shows; a right answer
// changes nothing. The canvas of the browser build shows it too.
TEST_F(EngineTest, WrongAnswerMarksTheRightButtonDuringTheFeedback) {
    for (const bool web : {false, true}) {
        SCOPED_TRACE(web ? "browser" : "desktop");
        make(1440, 900, web);
        push_key(keys::SPACE);
        frame();
        const auto blocks_before = g()._build_web_content_blocks();
        const gfx::Rect right = g().option_rects()[static_cast<std::size_t>(right_index())];
        const gfx::Rect wrong = g().option_rects()[static_cast<std::size_t>(wrong_index())];
        // Columns inside the left edge, level with the button's middle: the
        // border is 3 wide, the mark 6.
        auto edge = [this](const gfx::Rect& r, int inset) { return g().screen.get_at(r.x + inset, r.centery()); };

        push_click(wrong.centerx(), wrong.centery());
        frame();
        ASSERT_EQ(g().state(), engine::GameState::feedback);
        g().render();
        for (int inset = 0; inset < 6; ++inset) EXPECT_TRUE(is(edge(right, inset), COLORS.SUCCESS)) << inset;
        EXPECT_TRUE(is(edge(right, 6), COLORS.WHITE));
        EXPECT_TRUE(is(g().screen.get_at(right.centerx(), right.y + 5), COLORS.SUCCESS)) << "top edge";
        EXPECT_TRUE(is(edge(wrong, 4), COLORS.WHITE)) << "the chosen button keeps its look";
        EXPECT_TRUE(g()._build_web_content_blocks() == blocks_before) << "the page gets the same texts";
        if (HasFailure()) keep_picture(g().screen, web ? "wrong_answer_marked_web" : "wrong_answer_marked");

        // The next question has no mark.
        frames(gamedata::FEEDBACK_DURATION);
        ASSERT_EQ(g().state(), engine::GameState::playing);
        g().render();
        for (const gfx::Rect& r : g().option_rects()) EXPECT_TRUE(is(edge(r, 4), COLORS.WHITE));

        // A right answer marks nothing.
        const gfx::Rect next_right = g().option_rects()[static_cast<std::size_t>(right_index())];
        push_click(next_right.centerx(), next_right.centery());
        frame();
        ASSERT_EQ(g().state(), engine::GameState::feedback);
        g().render();
        for (const gfx::Rect& r : g().option_rects()) EXPECT_TRUE(is(edge(r, 4), COLORS.WHITE));
        if (HasFailure()) keep_picture(g().screen, web ? "right_answer_unmarked_web" : "right_answer_unmarked");
    }
}

// The desktop loop skips frames whose view equals the last one shown;
// that is only sound if equal views always mean equal pictures.
TEST_F(EngineTest, EqualFrameViewsMeanEqualPictures) {
    make();
    std::optional<engine::FrameView> last_view;
    std::vector<std::uint8_t> last_picture;
    int frames_compared = 0, distinct = 0;
    auto run_frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            g().handle_events();
            g().update();
            g().render();
            engine::FrameView view = g()._frame_view();
            std::vector<std::uint8_t> picture = pixels_of(g().screen);
            if (view == last_view) {
                ++frames_compared;
                ASSERT_TRUE(picture == last_picture) << "state " << g().state() << ": same view, new picture";
            } else {
                ++distinct;
            }
            last_view = std::move(view);
            last_picture = std::move(picture);
        }
    };
    run_frames(3);
    push_key(keys::I);
    run_frames(2);
    push_wheel(-2);
    run_frames(2);
    push_key(keys::ESCAPE);
    push_key(keys::SPACE);
    run_frames(2);
    push_key(keys::RIGHT);
    run_frames(2);
    push_key(keys::DOWN);
    run_frames(2);
    for (int q = 0; q < 5; ++q) {
        push_key(keys::SPACE);
        run_frames(gamedata::FEEDBACK_DURATION + 2);
    }
    ASSERT_EQ(g().state(), engine::GameState::level_complete);
    run_frames(2);
    push_key(keys::SPACE);
    run_frames(2);
    EXPECT_GT(frames_compared, 300);
    EXPECT_GT(distinct, 10);
}

// Both loops run their frames through run_frame: a frame is drawn when the
// picture changes and never while the game waits for the player.
TEST_F(EngineTest, RunFrameDrawsOnlyWhenThePictureChanges) {
    make();
    int draws = 0;
    const auto own_draw = g().frame_draw;
    g().frame_draw = [&draws, own_draw] {
        ++draws;
        own_draw();
    };
    auto draws_in = [&](int frames) {
        draws = 0;
        for (int i = 0; i < frames; ++i) g().run_frame();
        return draws;
    };
    EXPECT_EQ(draws_in(30), 1) << "the menu, once";
    push_key(keys::I);
    EXPECT_EQ(draws_in(30), 1) << "the guide";
    push_wheel(-3);
    EXPECT_EQ(draws_in(30), 1) << "the guide scrolled";
    push_key(keys::ESCAPE);
    push_key(keys::SPACE);
    EXPECT_EQ(draws_in(30), 1) << "the first question";
    push_key(keys::RIGHT);
    EXPECT_EQ(draws_in(30), 1) << "the focus ring moved";
    push_key(keys::RIGHT);
    EXPECT_EQ(draws_in(30), 0) << "the focus ring is already at the right";
    push_key(keys::SPACE);
    EXPECT_EQ(draws_in(gamedata::FEEDBACK_DURATION - 1), 1) << "the answer's message, held";
    EXPECT_EQ(draws_in(1), 1) << "the message ends with the next question";
    EXPECT_EQ(g().level_manager->get_level_info().question, 2);

    // A window that was exposed or resized shows its picture again.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    EXPECT_EQ(draws_in(2), 1);
}

// The browser loop sleeps while the game is at rest: only a frame that drew
// nothing, with no message counting down, may be followed by a sleep.
TEST_F(EngineTest, AtRestOnlyWhenNothingChangedAndNothingCounts) {
    make();
    // Frames until the game is at rest, the last one included.
    auto frames_to_rest = [&] {
        for (int n = 1; n <= 1000; ++n) {
            g().run_frame();
            if (g().at_rest()) return n;
        }
        return -1;
    };
    EXPECT_EQ(frames_to_rest(), 2) << "the menu: drawn, then unchanged";
    push_wheel(-3);
    EXPECT_EQ(frames_to_rest(), 1) << "input that changes nothing";
    push_key(keys::SPACE);
    EXPECT_EQ(frames_to_rest(), 2) << "the first question";
    push_key(keys::RIGHT);
    EXPECT_EQ(frames_to_rest(), 2) << "the focus ring moved";

    // The message counts down on an unchanged picture: no rest until it ends
    // and the next question has been drawn.
    push_key(keys::SPACE);
    EXPECT_EQ(frames_to_rest(), gamedata::FEEDBACK_DURATION + 1);
    EXPECT_EQ(g().level_manager->get_level_info().question, 2);

    // A wrapper that needs the frames to go on keeps the loop awake for as
    // long as it asks.
    const auto own_update = g().frame_update;
    int awake_frames = 3;
    g().frame_update = [&] {
        if (awake_frames-- > 0) g()._stay_awake();
        own_update();
    };
    EXPECT_EQ(frames_to_rest(), 4);
}

}  // namespace
}  // namespace engine_test
