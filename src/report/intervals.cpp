/*
 * Gives the 95 % range around a share of right answers and around the difference of two shares
 * from the same pairs. The paired version runs the single-share one on each of the two occasions
 * and combines the distances from share to bound, so a change to wilson_interval moves both
 * results.
 */
#include "report/intervals.h"

#include <algorithm>
#include <cmath>

namespace report {

std::optional<Interval> wilson_interval(long long right, long long answers) {
    // Refusing these counts keeps p within 0 to 1, so the root below never gets a negative number.
    if (answers <= 0 || right < 0 || right > answers) return std::nullopt;
    const double n = static_cast<double>(answers);
    const double p = static_cast<double>(right) / n;
    const double z2 = Z95 * Z95;
    // For 0 right of 5 the centre and the half width are both about 0.217, giving 0 to about 0.43.
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = Z95 / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    // At 0 or all right one bound is exactly the end; rounding must not move it.
    return Interval{right == 0 ? 0.0 : centre - half, right == answers ? 1.0 : centre + half};
}

std::optional<Interval> paired_difference_interval(const PairedCounts& c) {
    const long long n = c.total();
    if (n <= 0) return std::nullopt;
    const double dn = static_cast<double>(n);
    const double p2 = static_cast<double>(c.both + c.second_only) / dn;  // the second time
    const double p1 = static_cast<double>(c.both + c.first_only) / dn;   // the first time
    // Dereferenced without a check: n is above 0 here, and as long as no count is negative each
    // sum lies between 0 and n, which wilson_interval accepts.
    const Interval w2 = *wilson_interval(c.both + c.second_only, n);
    const Interval w1 = *wilson_interval(c.both + c.first_only, n);
    // The pairs' correlation; 0 when a margin is empty and it is undefined.
    const double margins = static_cast<double>(c.both + c.first_only) * static_cast<double>(c.second_only + c.neither) *
                           static_cast<double>(c.both + c.second_only) * static_cast<double>(c.first_only + c.neither);
    const double phi = margins > 0 ? (static_cast<double>(c.both) * static_cast<double>(c.neither) -
                                      static_cast<double>(c.first_only) * static_cast<double>(c.second_only)) /
                                         std::sqrt(margins)
                                   : 0.0;
    const double d = p2 - p1;
    // The lower bound pairs the second share's low end with the first one's high end, the smallest
    // difference; a positive phi shortens the distance. Rounding can push the sum just under 0,
    // which the root must not see.
    const double below = std::sqrt(std::max(
        0.0, (p2 - w2.low) * (p2 - w2.low) - 2 * phi * (p2 - w2.low) * (w1.high - p1) + (w1.high - p1) * (w1.high - p1)));
    const double above = std::sqrt(std::max(
        0.0, (w2.high - p2) * (w2.high - p2) - 2 * phi * (w2.high - p2) * (p1 - w1.low) + (p1 - w1.low) * (p1 - w1.low)));
    return Interval{std::max(-1.0, d - below), std::min(1.0, d + above)};
}

}  // namespace report
