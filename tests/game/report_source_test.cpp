#include "game/report_source.h"

#include <gtest/gtest.h>

#include "gamedata/constants.h"

namespace {

// The report program links none of the game's settings, so it carries the
// shape of a game itself; it must be the game's.
TEST(ReportVocabulary, IsTheGamesOwn) {
    const report::Vocabulary vocabulary = game::report_vocabulary();
    EXPECT_EQ(vocabulary.levels, gamedata::TOTAL_LEVELS);
    EXPECT_EQ(vocabulary.questions_per_level, gamedata::TRIALS_PER_LEVEL);
    ASSERT_EQ(vocabulary.moods.size(), gamedata::MOODS.size());
    EXPECT_EQ(vocabulary.game_key, gamedata::GAME_KEY);
}

}  // namespace
