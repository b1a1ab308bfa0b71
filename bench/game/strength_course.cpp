// The course of a simulated resident's strength staircases, game by game.
//
//   strength_course [keen|hesitant] [SEED]   one resident's 40 games as CSV:
//       game, share_right, then per mood its mean strength in that game and
//       its known 79 % point
//   strength_course --summary N [SPREAD]     both residents over N seeds:
//       how near the staircases stay to the known points from game 20 on,
//       and how the share right per game spreads (SPREAD: the curve's
//       logistic scale in strength points, 8 unless given)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "strength_simulation.h"

namespace {

constexpr int GAMES = 40;
// Counting from here to the last game gives 40 - 19 = 21 settled games for each seed.
constexpr int SETTLED_FROM = 19;  // the 20th game, counted from 0

// The header and the rows go through the moods in the same order, which is what keeps the columns
// matched. A mood's point is repeated on every row so that it can be plotted as a level line
// beside the strength.
void print_course(const simulation::SimulatedPlayer& player, std::uint64_t seed) {
    std::printf("game,share_right");
    for (const std::string_view mood : simulation::TRAINED_MOODS) {
        // A string_view need not end in a null, so its length is passed along with the pointer.
        std::printf(",%.*s,%.*s_point", static_cast<int>(mood.size()), mood.data(), static_cast<int>(mood.size()),
                    mood.data());
    }
    std::printf("\n");
    const auto games = simulation::simulate(player, GAMES, seed);
    for (std::size_t g = 0; g < games.size(); ++g) {
        std::printf("%zu,%.3f", g + 1, games[g].share_right());
        for (std::size_t m = 0; m < simulation::TRAINED_MOODS.size(); ++m) {
            std::printf(",%.1f,%.0f", games[g].mean_strength[m], player.point[m]);
        }
        std::printf("\n");
    }
}

// Plays one course per seed and gathers three kinds of figure: per mood and game (how often near
// the point), per mood and seed (arrival and mean error), and per game (share right). seeds must
// be at least 1, since the averages divide by it and the percentiles need a share to pick.
void print_summary(const char* name, const simulation::SimulatedPlayer& player, int seeds) {
    long long games_settled = 0;
    long long mood_games = 0;
    long long mood_games_near = 0;
    long long ends_near = 0;
    long long late_arrivals = 0;
    int latest_arrival = 0;
    double worst_mean_error = 0;
    std::string_view worst_mood;
    std::array<double, simulation::TRAINED_MOODS.size()> bias{};
    std::vector<double> shares;
    for (int seed = 1; seed <= seeds; ++seed) {
        const auto games = simulation::simulate(player, GAMES, static_cast<std::uint64_t>(seed));
        for (std::size_t m = 0; m < simulation::TRAINED_MOODS.size(); ++m) {
            double sum = 0;
            int first_near = -1;
            for (int g = 0; g < GAMES; ++g) {
                const double error = std::abs(games[g].mean_strength[m] - player.point[m]);
                // Looked for from the first game on, so it has to come before the skip of the
                // unsettled games.
                if (first_near < 0 && error <= 10) first_near = g;
                if (g < SETTLED_FROM) continue;
                sum += games[g].mean_strength[m];
                mood_games += 1;
                mood_games_near += error <= 10 ? 1 : 0;
                ends_near += std::abs(games[g].end_strength[m] - player.point[m]) <= 10 ? 1 : 0;
            }
            // Being near for the first time in game 20 itself, index 19, still counts as in time.
            if (first_near < 0 || first_near > SETTLED_FROM) late_arrivals += 1;
            // A mood that never comes near is entered as game 41, one past the last, so it shows
            // up as the latest.
            latest_arrival = std::max(latest_arrival, first_near < 0 ? GAMES + 1 : first_near + 1);
            // The error keeps its sign, so swings to both sides cancel: around a point of 50,
            // eleven games at 44 and ten at 56 average 49.7, an error of -0.3 although every game
            // is 6 off. The share of games within 10 points shows such swings instead.
            const double mean_error = sum / (GAMES - SETTLED_FROM) - player.point[m];
            bias[m] += mean_error;
            // Compared by size but stored with its sign, so the report tells whether the strength
            // lay above or below the point.
            if (std::abs(mean_error) > std::abs(worst_mean_error)) {
                worst_mean_error = mean_error;
                worst_mood = simulation::TRAINED_MOODS[m];
            }
        }
        // Outside the loop over the moods, so each game's share is counted once and not once per
        // mood.
        for (int g = SETTLED_FROM; g < GAMES; ++g) {
            shares.push_back(games[g].share_right());
            games_settled += 1;
        }
    }
    std::sort(shares.begin(), shares.end());
    // Shares of exactly 0.70 or 0.90 count as inside.
    const auto outside = std::count_if(shares.begin(), shares.end(), [](double s) { return s < 0.70 || s > 0.90; });
    std::printf("%s over %d seeds, games 20-40:\n", name, seeds);
    std::printf("  mean strength over all seeds, off its point:");
    for (std::size_t m = 0; m < simulation::TRAINED_MOODS.size(); ++m) {
        std::printf(" %.*s %+.1f", static_cast<int>(simulation::TRAINED_MOODS[m].size()),
                    simulation::TRAINED_MOODS[m].data(), bias[m] / seeds);
    }
    std::printf("\n");
    std::printf("  moods not within 10 points by game 20: %lld of %lld; the latest to come within 10: game %d\n",
                late_arrivals, static_cast<long long>(seeds) * static_cast<long long>(simulation::TRAINED_MOODS.size()),
                latest_arrival);
    std::printf("  worst mean strength over games 20-40, off its point: %+.1f points (%.*s, point %.0f)\n",
                worst_mean_error, static_cast<int>(worst_mood.size()), worst_mood.data(),
                player.point[static_cast<std::size_t>(
                    std::find(simulation::TRAINED_MOODS.begin(), simulation::TRAINED_MOODS.end(), worst_mood) -
                    simulation::TRAINED_MOODS.begin())]);
    std::printf("  games whose mean strength is within 10 points: %.1f %%; strength at a game's end: %.1f %%\n",
                100.0 * mood_games_near / mood_games, 100.0 * ends_near / mood_games);
    // The percentiles are picked by index from the sorted shares: 200 seeds give 4200 shares, so
    // the 5th is at 210, the median at 2100 and the 95th at 3990.
    std::printf("  share right per game: min %.2f, 5th pct %.2f, median %.2f, 95th pct %.2f, max %.2f; "
                "outside 70-90 %%: %lld of %lld games\n",
                shares.front(), shares[shares.size() / 20], shares[shares.size() / 2],
                shares[shares.size() * 19 / 20], shares.back(), static_cast<long long>(outside), games_settled);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--summary") {
        // Text that is no number reads as 0 and becomes one seed.
        const int seeds = std::max(1, args.size() > 1 ? std::atoi(args[1].c_str()) : 200);
        auto keen = simulation::KEEN_READER;
        auto hesitant = simulation::HESITANT_READER;
        // One SPREAD goes to both residents. Without it each keeps its own, and the scale printed
        // next is the keen reader's.
        if (args.size() > 2) keen.spread = hesitant.spread = std::atof(args[2].c_str());
        std::printf("logistic scale %.1f strength points\n", keen.spread);
        print_summary("keen reader", keen, seeds);
        print_summary("hesitant reader", hesitant, seeds);
        return 0;
    }
    // Any first word other than "hesitant" means the keen reader. The seed is read from the second
    // argument only, so it needs a word before it.
    const bool hesitant = !args.empty() && args[0] == "hesitant";
    const std::uint64_t seed = args.size() > 1 ? std::strtoull(args[1].c_str(), nullptr, 10) : 1;
    print_course(hesitant ? simulation::HESITANT_READER : simulation::KEEN_READER, seed);
    return 0;
}
