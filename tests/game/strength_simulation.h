#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// A made-up resident plays whole games of the real levels with each face
// drawn at the strength their staircases give, and reads each mood right
// with a probability that rises with its strength: a logistic curve that
// passes 79 % at a strength known per mood and falls to guessing among the
// level's options. Shared by the test of the staircases' design and the
// program that prints their course.
namespace simulation {

// The moods that have a staircase, in the order the figures list them; calm,
// the face at rest, has none.
inline constexpr std::array<std::string_view, 5> TRAINED_MOODS{"happy", "sad", "angry", "surprised", "worried"};
inline constexpr std::string_view REST_MOOD = "calm";
inline constexpr double TARGET_RIGHT = 0.79;

struct SimulatedPlayer {
    std::array<double, TRAINED_MOODS.size()> point{};  // strength read right 79 % of the time, per mood
    double spread = 8;                                  // logistic scale, in strength points
    double calm_right = 0.85;                           // the face at rest, whatever the staircases

    // The chance of a right answer to a face of mood (an index of
    // TRAINED_MOODS) drawn at strength, among options moods offered.
    double right_chance(std::size_t mood, int strength, int options) const;
};

// Two residents: one who reads most moods at half strength and less, and one
// who needs nearly full faces for some.
inline constexpr SimulatedPlayer KEEN_READER{{35, 45, 30, 25, 50}};
inline constexpr SimulatedPlayer HESITANT_READER{{55, 85, 70, 45, 90}};

struct GameFigures {
    int answers = 0;
    int correct = 0;
    // Per trained mood: the mean strength of its faces in the game, and the
    // strength its staircase stood at when the game ended.
    std::array<double, TRAINED_MOODS.size()> mean_strength{};
    std::array<int, TRAINED_MOODS.size()> end_strength{};

    double share_right() const { return answers == 0 ? 0 : static_cast<double>(correct) / answers; }
};

// `games` whole games (20 levels of 5 questions), one after another, the
// questions and the answers both drawn from `seed`.
std::vector<GameFigures> simulate(const SimulatedPlayer& player, int games, std::uint64_t seed);

}  // namespace simulation
