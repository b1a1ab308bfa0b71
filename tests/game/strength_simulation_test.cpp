#include <gtest/gtest.h>

#include <cmath>

#include "strength_simulation.h"

namespace {

constexpr int GAMES = 40;
constexpr int SETTLED_FROM = 19;  // the 20th game, counted from 0

// Simulated residents whose 79 % points are known play 40 games each: every
// staircase must come within 10 points of its mood's point by the 20th game
// and stay there on average, and from then on every game must be answered
// 70-90 % right, neither a wall of errors nor nothing to learn.
TEST(StrengthSimulation, StaircasesFindEachMoodsPointAndKeepGamesAtAbout79PercentRight) {
    struct Case {
        const char* who;
        simulation::SimulatedPlayer player;
    };
    const Case cases[] = {{"keen", simulation::KEEN_READER}, {"hesitant", simulation::HESITANT_READER}};
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            const auto games = simulation::simulate(c.player, GAMES, seed);
            ASSERT_EQ(games.size(), static_cast<std::size_t>(GAMES));
            for (std::size_t m = 0; m < simulation::TRAINED_MOODS.size(); ++m) {
                const double point = c.player.point[m];
                int first_near = -1;
                double settled = 0;
                for (int g = 0; g < GAMES; ++g) {
                    if (first_near < 0 && std::abs(games[g].mean_strength[m] - point) <= 10) first_near = g;
                    if (g >= SETTLED_FROM) settled += games[g].mean_strength[m] / (GAMES - SETTLED_FROM);
                }
                SCOPED_TRACE(::testing::Message() << c.who << " seed " << seed << " " << simulation::TRAINED_MOODS[m]);
                EXPECT_GE(first_near, 0);
                EXPECT_LE(first_near, SETTLED_FROM);
                EXPECT_NEAR(settled, point, 10);
            }
            for (int g = SETTLED_FROM; g < GAMES; ++g) {
                SCOPED_TRACE(::testing::Message() << c.who << " seed " << seed << " game " << g + 1);
                EXPECT_EQ(games[g].answers, 100);
                EXPECT_GE(games[g].share_right(), 0.70);
                EXPECT_LE(games[g].share_right(), 0.90);
            }
        }
    }
}

// The curve the residents answer by passes the known point at 79 %, on three
// options and on four, and falls to guessing.
TEST(StrengthSimulation, SimulatedPlayerReadsItsPointAt79Percent) {
    const simulation::SimulatedPlayer& player = simulation::KEEN_READER;
    for (const int options : {3, 4}) {
        EXPECT_NEAR(player.right_chance(1, static_cast<int>(player.point[1]), options), 0.79, 1e-9);
        EXPECT_NEAR(player.right_chance(1, -1000, options), 1.0 / options, 1e-9);
        EXPECT_GT(player.right_chance(1, 100, options), 0.99);
    }
}

}  // namespace
