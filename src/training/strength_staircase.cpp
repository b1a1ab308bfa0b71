/*
 * Lowers a mood's strength after three right answers in a row and raises it after one wrong
 * answer. StrengthStaircases finds or creates the staircase of the answer's mood and hands the
 * answer on to it. Answers must come in the order they were given, since each counts only at the
 * strength the earlier ones led to.
 */
#include "training/strength_staircase.h"

#include <algorithm>

namespace training {

// Rounds down to a whole step, then into range: 57 becomes 50, and 5 becomes 0 and then 10. The
// run is held at 2 at most, because record tests for exactly 3.
StrengthStaircase::StrengthStaircase(int strength, int run)
    : strength_(std::clamp(strength - strength % STRENGTH_STEP, LEAST_STRENGTH, FULL_STRENGTH)),
      run_(std::clamp(run, 0, RIGHTS_TO_WEAKEN - 1)) {}

void StrengthStaircase::record(int shown, bool correct) {
    if (shown != strength_) return;
    if (!correct) {
        strength_ = std::min(FULL_STRENGTH, strength_ + STRENGTH_STEP);
        run_ = 0;
        return;
    }
    run_ += 1;
    if (run_ == RIGHTS_TO_WEAKEN) {
        strength_ = std::max(LEAST_STRENGTH, strength_ - STRENGTH_STEP);
        run_ = 0;
    }
}

void StrengthStaircases::record(const StrengthAnswer& answer) {
    if (answer.mode == CHECKUP_MODE || answer.mood == rest_mood_) return;
    auto place = moods_.find(answer.mood);
    if (place == moods_.end()) place = moods_.emplace(std::string(answer.mood), StrengthStaircase{}).first;
    place->second.record(answer.strength.value_or(FULL_STRENGTH), answer.correct);
}

int StrengthStaircases::strength(std::string_view mood) const {
    if (mood == rest_mood_) return REST_STRENGTH;
    const auto place = moods_.find(mood);
    return place == moods_.end() ? FULL_STRENGTH : place->second.strength();
}

void StrengthStaircases::set(std::string mood, StrengthStaircase staircase) {
    // Keeps the rest mood out of the map, as record does.
    if (mood == rest_mood_) return;
    moods_.insert_or_assign(std::move(mood), staircase);
}

StrengthStaircases staircases_from(std::string rest_mood, std::span<const StrengthAnswer> rows) {
    StrengthStaircases staircases(std::move(rest_mood));
    for (const StrengthAnswer& row : rows) staircases.record(row);
    return staircases;
}

int face_strength(const StrengthStaircases* resident, bool adapting, std::string_view mood,
                  std::string_view rest_mood) {
    if (mood == rest_mood) return REST_STRENGTH;
    if (resident == nullptr || !adapting) return FULL_STRENGTH;
    return resident->strength(mood);
}

}  // namespace training
