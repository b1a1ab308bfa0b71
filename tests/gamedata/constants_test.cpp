/*
 * Checks the sizing rules and lookup tables of the game's constants, mostly through tables of
 * input and expected output. The sizing tests follow one path: a display gives a layout size, its
 * scaling and usable room give the scale that size is drawn at, and the layout height gives the
 * type sizes. The table tests pin what a negative level index or an unknown key returns, which is
 * a plain value and not an error.
 */
#include "gamedata/constants.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gamedata::get_level_config;
using gamedata::LevelConfig;
using gamedata::screen_settings_for;
using gamedata::screen_size_for_display;

TEST(ScreenSize, FollowsTheDisplayWithinBounds) {
    struct Case {
        gfx::Size display;
        gfx::Size expected;
    };
    // The expected sizes are the display less 60 across and 90 down, held within 1100 to 1440 by
    // 740 to 900. 1600 x 900 gives 1540 x 810, cut to 1440 x 810; 1024 x 768 gives 964 x 678,
    // raised to 1100 x 740, wider than the display itself.
    const Case cases[] = {
        {{1920, 1080}, {1440, 900}}, {{3840, 2160}, {1440, 900}}, {{1600, 900}, {1440, 810}},
        {{1500, 960}, {1440, 870}},  {{1440, 900}, {1380, 810}},  {{1366, 768}, {1306, 740}},
        {{1280, 720}, {1220, 740}},  {{1024, 768}, {1100, 740}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(screen_size_for_display(c.display), c.expected)
            << "display " << c.display.width << "x" << c.display.height;
    }
}

// At a display scaling the window has the size an unscaled display of the
// same share would give it, drawn at that scale, unless that would not fit.
TEST(ScreenSize, ScaledDisplayKeepsTheShareOfTheScreen) {
    struct Case {
        gfx::Size display, usable;
        double scale;
        gamedata::WindowFit expected;
    };
    const gfx::Size uhd{3840, 2160};
    // The size is worked out from the display divided by its scale: 2560 x 1440 at 1.5 is about
    // 1707 x 960 units, hence 1440 x 870. Where the result is too tall, the scale becomes the
    // usable height over 780, which is the 740 units plus 40.
    const Case cases[] = {
        {{1920, 1080}, {1920, 1040}, 1.0, {{1440, 900}, 1.0}},
        {{1366, 768}, {1366, 728}, 1.0, {{1306, 740}, 1.0}},  // as before, though taller than the room
        {uhd, uhd, 1.25, {{1440, 900}, 1.25}},
        {uhd, uhd, 1.5, {{1440, 900}, 1.5}},
        {uhd, {3840, 2080}, 2.0, {{1440, 900}, 2.0}},
        {{2560, 1440}, {2560, 1380}, 1.5, {{1440, 870}, 1.5}},
        // 1280 x 720 units would give 1220 x 740, 1110 pixels high at 1.5:
        // drawn smaller, to fit 1080 with a title bar.
        {{1920, 1080}, {1920, 1080}, 1.5, {{1220, 740}, 1080 / 780.0}},
        {{1920, 1080}, {1920, 1080}, 2.0, {{1100, 740}, 1080 / 780.0}},
        {{1024, 768}, {1024, 728}, 1.25, {{1100, 740}, 1.0}},  // never below 1
        {{1920, 1080}, {1920, 1040}, 0.5, {{1440, 900}, 1.0}},
    };
    for (const Case& c : cases) {
        const gamedata::WindowFit fit = gamedata::window_for_display(c.display, c.usable, c.scale);
        const std::string which = std::to_string(c.display.width) + "x" + std::to_string(c.display.height) + " at " +
                                  std::to_string(c.scale);
        EXPECT_EQ(fit.size, c.expected.size) << which;
        EXPECT_DOUBLE_EQ(fit.scale, c.expected.scale) << which;
    }
}

TEST(ScreenSize, UnknownDisplayGivesTheLargestSize) {
    EXPECT_EQ(screen_size_for_display(std::nullopt), (gfx::Size{1440, 900}));
}

TEST(ScreenSize, TypeSizesFollowTheHeight) {
    struct Case {
        int height, large, medium, small;
    };
    // The expected values equal 7.5, 5.5 and 3.8 percent of the height, rounded down: 900 gives
    // 67.5, 49.5 and 34.2, so 67, 49 and 34.
    const Case cases[] = {{900, 67, 49, 34}, {870, 65, 47, 33}, {800, 60, 44, 30}, {740, 55, 40, 28}};
    for (const Case& c : cases) {
        const auto s = screen_settings_for(1440, c.height);
        EXPECT_EQ(s.FONT_SIZE_LARGE, c.large) << c.height;
        EXPECT_EQ(s.FONT_SIZE_MEDIUM, c.medium) << c.height;
        EXPECT_EQ(s.FONT_SIZE_SMALL, c.small) << c.height;
    }
}

TEST(LevelConfigTable, RowsByLevelIndex) {
    struct Case {
        int index;
        LevelConfig expected;
    };
    // The rows sit on both sides of the two steps, 6 to 7 and 13 to 14. A negative index reads
    // like level 0, and 25 still gives what 14 does.
    const Case cases[] = {{-3, {false, 3}}, {0, {false, 3}},  {6, {false, 3}},  {7, {false, 4}},
                          {13, {false, 4}}, {14, {true, 4}},  {19, {true, 4}},  {25, {true, 4}}};
    for (const Case& c : cases) EXPECT_EQ(get_level_config(c.index), c.expected) << c.index;
}

TEST(Tables, StatesMoodsAndCloseMoods) {
    EXPECT_EQ(gamedata::game_state("LICENSE"), "license");
    EXPECT_EQ(gamedata::game_state("GAME_OVER"), std::nullopt);
    EXPECT_EQ(gamedata::mood_label("calm"), "편안함");
    EXPECT_EQ(gamedata::mood_label("bored"), std::nullopt);
    const auto angry = gamedata::close_moods("angry");
    // Stops the test on a wrong count, because the next lines index the list.
    ASSERT_EQ(angry.size(), 2u);
    EXPECT_EQ(angry[0], "worried");
    EXPECT_EQ(angry[1], "sad");
    // The relation is one-way: worried does not list angry.
    for (auto m : gamedata::close_moods("worried")) EXPECT_NE(m, "angry");
    EXPECT_TRUE(gamedata::close_moods("bored").empty());
}

}  // namespace
