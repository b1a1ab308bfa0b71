#include "gamedata/constants.h"

#include <gtest/gtest.h>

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

TEST(ScreenSize, UnknownDisplayGivesTheLargestSize) {
    EXPECT_EQ(screen_size_for_display(std::nullopt), (gfx::Size{1440, 900}));
}

TEST(ScreenSize, TypeSizesFollowTheHeight) {
    struct Case {
        int height, large, medium, small;
    };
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
    ASSERT_EQ(angry.size(), 2u);
    EXPECT_EQ(angry[0], "worried");
    EXPECT_EQ(angry[1], "sad");
    // The relation is one-way: worried does not list angry.
    for (auto m : gamedata::close_moods("worried")) EXPECT_NE(m, "angry");
    EXPECT_TRUE(gamedata::close_moods("bored").empty());
}

}  // namespace
