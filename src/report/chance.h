#pragma once

#include <vector>

// How likely a score is by guessing alone, worked out exactly rather than
// from a normal approximation: a resident answers tens of questions, not
// thousands, and the tail a family is told about is where approximations err.
namespace report {

// Answers that each had the same chance of being right by guessing (1/3
// with three moods offered, 1/6 with all six).
struct ChanceGroup {
    double chance = 0;
    long long answers = 0;
};

// P(at least `right` right answers) when every answer is a guess: the
// Poisson-binomial distribution of the groups' answers. 1 for right <= 0,
// 0 above the number of answers.
double chance_at_least(long long right, const std::vector<ChanceGroup>& groups);

// The same for `answers` guesses of one chance: the one-sided exact binomial tail.
double binomial_at_least(long long right, long long answers, double chance);

// The exact McNemar test, two-sided: of the answers that changed between two
// check-ups, `gained` went from wrong to right and `lost` from right to
// wrong; the probability, were both directions equally likely, of a split at
// least this uneven. 1 when nothing changed.
double mcnemar_exact(long long gained, long long lost);

}  // namespace report
