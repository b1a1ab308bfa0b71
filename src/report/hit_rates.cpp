/*
 * Counts a confusion table into totals per mood in one pass; the rates are divided out of those
 * totals only when asked for.
 */
#include "report/hit_rates.h"

namespace report {

std::optional<double> MoodHits::hit_rate() const {
    if (shown <= 0) return std::nullopt;
    return static_cast<double>(hits) / static_cast<double>(shown);
}

std::optional<double> MoodHits::hu() const {
    if (shown <= 0) return std::nullopt;
    // A word never chosen would put a zero under the division. Otherwise, with 4 shown, 3 hits and
    // 6 chosen, the result is 9 / 24 = 0.375.
    if (hits <= 0 || chosen <= 0) return 0.0;
    const double h = static_cast<double>(hits);
    return h * h / (static_cast<double>(shown) * static_cast<double>(chosen));
}

std::vector<MoodHits> mood_hits(const std::vector<std::vector<long long>>& confusion) {
    std::vector<MoodHits> moods(confusion.size());
    for (std::size_t shown = 0; shown < confusion.size(); ++shown) {
        // The second bound skips columns past the number of rows, which have no entry in moods.
        for (std::size_t chosen = 0; chosen < confusion[shown].size() && chosen < moods.size(); ++chosen) {
            const long long count = confusion[shown][chosen];
            moods[shown].shown += count;
            moods[chosen].chosen += count;
            if (shown == chosen) moods[shown].hits += count;
        }
    }
    return moods;
}

}  // namespace report
