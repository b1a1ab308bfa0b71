#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "logs/answer_log_format.h"

// How strongly a resident's faces are drawn: for every mood but the face at
// rest, a 3-down/1-up staircase on the expression's strength, which settles
// where about 79 % of that mood's faces are read right. Its whole state
// follows from the resident's answer rows read in order, so it needs no file
// of its own and is the same on every device that reads the same rows.
namespace training {

// Strengths in whole percent of the full expression.
inline constexpr int FULL_STRENGTH = 100;
inline constexpr int LEAST_STRENGTH = 10;
inline constexpr int STRENGTH_STEP = 10;
// The face at rest: its mood has no expression to weaken.
inline constexpr int REST_STRENGTH = 0;
inline constexpr int RIGHTS_TO_WEAKEN = 3;

// Rows of this mode measure, they do not train: the staircases skip them.
inline constexpr std::string_view CHECKUP_MODE = logs::ANSWER_MODE_CHECKUP;

// The per-person switch that lets the strength follow the resident; off
// keeps every face at full strength. On when never set.
inline constexpr std::string_view ADAPT_STRENGTH_SWITCH = "adapt_strength";

// One mood's staircase.
class StrengthStaircase {
public:
    StrengthStaircase() = default;
    // A staircase as another place left it (the centre's, from every
    // device's rows), kept within the steps one can reach.
    StrengthStaircase(int strength, int run);

    // The strength the next face of this mood is drawn at.
    int strength() const { return strength_; }
    // Right answers in a row at that strength.
    int run() const { return run_; }

    // An answer to a face of this mood drawn at `shown`. Only answers at the
    // staircase's own strength move it: a face shown at another one (full
    // strength while the switch was off, or a row of another device that
    // came in between) says nothing about this step.
    void record(int shown, bool correct);

    friend bool operator==(const StrengthStaircase&, const StrengthStaircase&) = default;

private:
    int strength_ = FULL_STRENGTH;
    int run_ = 0;
};

// What the staircases need of one answer row.
struct StrengthAnswer {
    std::string_view mood;
    std::optional<int> strength;  // nothing: a row from before faces had one, so full
    bool correct = false;
    std::string_view mode;  // CHECKUP_MODE rows do not count
};

// A resident's staircases, one per mood that has been answered but the mood
// at rest.
class StrengthStaircases {
public:
    explicit StrengthStaircases(std::string rest_mood) : rest_mood_(std::move(rest_mood)) {}

    // The next row of the resident's answers, in the order they were given.
    void record(const StrengthAnswer& answer);
    // The strength the next face of the mood is drawn at: the rest mood's is
    // REST_STRENGTH, a mood not yet answered starts at full strength.
    int strength(std::string_view mood) const;
    // Puts in one mood's staircase as another place left it.
    void set(std::string mood, StrengthStaircase staircase);

    const std::map<std::string, StrengthStaircase, std::less<>>& moods() const { return moods_; }
    friend bool operator==(const StrengthStaircases&, const StrengthStaircases&) = default;

private:
    std::string rest_mood_;
    std::map<std::string, StrengthStaircase, std::less<>> moods_;
};

// The staircases that a resident's rows, in the order they were answered, give.
StrengthStaircases staircases_from(std::string rest_mood, std::span<const StrengthAnswer> rows);

// The strength a face of the mood is drawn at for whoever plays: a guest
// (no staircases) and a resident with the switch off see full strength; the
// rest mood is always the face at rest.
int face_strength(const StrengthStaircases* resident, bool adapting, std::string_view mood,
                  std::string_view rest_mood);

}  // namespace training
