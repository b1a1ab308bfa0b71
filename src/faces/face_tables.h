#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace faces {

// The people drawn, and the moods they show. The first three are shown in
// training; the fourth is kept for the check-up.
inline constexpr std::array<std::string_view, 4> PEOPLE{"woman", "man", "elder", "grandfather"};
inline constexpr std::array<std::string_view, 6> MOODS{"happy", "sad", "angry", "surprised", "worried", "calm"};

// Pictures per person and mood that training may show; those past them, and
// every picture of a person not among the first three, are the check-up's.
inline constexpr int TRAINING_PICTURES_PER_MOOD = 3;
inline constexpr std::size_t TRAINING_PEOPLE = 3;

// Facial action units by number (AU1 inner brow raiser ... AU41 lid droop),
// each 0 (not at work) to 1 (the strongest the face makes).
struct ActionUnits {
    std::array<double, 42> level{};
    ActionUnits() = default;
    ActionUnits(std::initializer_list<std::pair<int, double>> units) {
        for (const auto& [unit, value] : units) level[static_cast<std::size_t>(unit)] = value;
    }
    double operator[](int unit) const { return level[static_cast<std::size_t>(unit)]; }
};

// One picture: its action units, a gaze (-1 to 1, + to the picture's right
// and down) and a head turn (-1 to 1, + toward the picture's right).
struct FacePicture {
    ActionUnits au;
    double turn = 0;
    double gaze_x = 0;
    double gaze_y = 0;
};

// Every picture of a person and mood, training's first; empty for an unknown pair.
std::span<const FacePicture> pictures_of(std::string_view person, std::string_view mood);

// The person's face at rest: the action units of their first calm picture.
const ActionUnits& resting_units(std::string_view person);

// True for a picture training never shows.
bool is_checkup(std::string_view person, int picture);

// File stem of a picture: picture 0 is "woman_sad", the others "woman_sad_2", ...
std::string face_name(std::string_view person, std::string_view mood, int picture);

}  // namespace faces
