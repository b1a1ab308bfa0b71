/*
 * Plays whole games of the real levels with a made-up player, to show where the strength
 * staircases settle. For each question the staircases give a strength, right_chance() turns it
 * into a probability, and a random draw decides the answer. The answer is recorded in the
 * staircases, which carry over from game to game.
 */
#include "strength_simulation.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "game/levels.h"
#include "gamedata/constants.h"
#include "training/strength_staircase.h"

namespace simulation {

namespace {

std::optional<std::size_t> trained_index(std::string_view mood) {
    const auto place = std::find(TRAINED_MOODS.begin(), TRAINED_MOODS.end(), mood);
    if (place == TRAINED_MOODS.end()) return std::nullopt;
    return static_cast<std::size_t>(place - TRAINED_MOODS.begin());
}

}  // namespace

// Needs at least two options, since one would divide by zero. With 4 options guess is 0.25 and
// above_guess 0.54 / 0.75 = 0.72, which puts the middle about 7.6 points below the mood's point at
// spread 8.
double SimulatedPlayer::right_chance(std::size_t mood, int strength, int options) const {
    const double guess = 1.0 / options;
    // The curve's middle is put where guessing plus the curve makes 79 %,
    // so the known point holds whatever the number of options.
    const double above_guess = (TARGET_RIGHT - guess) / (1 - guess);
    const double middle = point[mood] - spread * std::log(above_guess / (1 - above_guess));
    return guess + (1 - guess) / (1 + std::exp(-(strength - middle) / spread));
}

std::vector<GameFigures> simulate(const SimulatedPlayer& player, int games, std::uint64_t seed) {
    game::LevelManager levels{game::RandomSource(seed)};
    std::mt19937_64 answers(seed ^ 0x9e3779b97f4a7c15ull);
    std::uniform_real_distribution<double> draw(0, 1);
    training::StrengthStaircases staircases{std::string(REST_MOOD)};

    std::vector<GameFigures> figures;
    for (int game_number = 0; game_number < games; ++game_number) {
        GameFigures game;
        std::array<int, TRAINED_MOODS.size()> faces{};
        for (int level = 0; level < gamedata::TOTAL_LEVELS; ++level) {
            levels.start_level(level);
            do {
                const game::Trial& trial = *levels.current_trial;
                const int strength = training::face_strength(&staircases, true, trial.mood, REST_MOOD);
                const int options = static_cast<int>(trial.options.size());
                const auto mood = trained_index(trial.mood);
                const double chance = mood ? player.right_chance(*mood, strength, options) : player.calm_right;
                int chosen = trial.correct_index;
                if (draw(answers) >= chance) {
                    // one of the wrong options, each as likely
                    chosen = std::uniform_int_distribution<int>(0, options - 2)(answers);
                    // Steps over the right option: with 4 options and index 1 correct, draws 0, 1,
                    // 2 become 0, 2, 3.
                    if (chosen >= trial.correct_index) chosen += 1;
                }
                const bool right = levels.check_answer(chosen);
                // Must come before next_trial(), so that the next face already uses the updated
                // staircase.
                staircases.record({trial.mood, strength, right, ""});
                game.answers += 1;
                game.correct += right ? 1 : 0;
                if (mood) {
                    game.mean_strength[*mood] += strength;
                    faces[*mood] += 1;
                }
            } while (levels.next_trial());
        }
        for (std::size_t m = 0; m < TRAINED_MOODS.size(); ++m) {
            // A mood without a face keeps a mean of 0.
            if (faces[m] > 0) game.mean_strength[m] /= faces[m];
            game.end_strength[m] = staircases.strength(TRAINED_MOODS[m]);
        }
        figures.push_back(game);
    }
    return figures;
}

}  // namespace simulation
