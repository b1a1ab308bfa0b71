#pragma once

#include <optional>

// 95 % confidence intervals for a share of right answers and for the change
// in that share between two check-ups of the same faces. With 5 to 36
// answers a share alone says little; its interval says how much.
namespace report {

// Bounds as shares from 0 to 1 (the change's from -1 to 1).
struct Interval {
    double low = 0;
    double high = 0;
};

// z of a two-sided 95 % interval.
inline constexpr double Z95 = 1.959963984540054;

// Wilson's score interval of `right` in `answers`: it stays within 0 and 1
// and keeps its coverage at 0 or all right, where the textbook (Wald)
// interval collapses to a point. Nothing for no answers.
std::optional<Interval> wilson_interval(long long right, long long answers);

// The same faces answered twice: right both times, right only the first
// time, right only the second time, wrong both times.
struct PairedCounts {
    long long both = 0;
    long long first_only = 0;
    long long second_only = 0;
    long long neither = 0;

    long long total() const { return both + first_only + second_only + neither; }
};

// The interval of (share right the second time) - (share right the first
// time) by Newcombe's hybrid score method for paired data (his method 10,
// 1998): the two shares' Wilson intervals joined through the correlation
// of the pairs. Unlike Wald's interval it never leaves -1..1 and is sound
// at 36 pairs. Nothing for no pairs.
std::optional<Interval> paired_difference_interval(const PairedCounts& counts);

}  // namespace report
