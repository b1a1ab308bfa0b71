/*
 * Fills in the statistics of one PersonFigures, whose confusion counts and per-mood entries must
 * be there already; the tally adds only how many moods each answer had to choose from.
 */
#include "report/training_stats.h"

#include "report/chance.h"
#include "report/hit_rates.h"

namespace report {

void add_training_statistics(PersonFigures& f, const AnswerTally& answers) {
    const std::vector<MoodHits> hits = mood_hits(f.confusion);
    long long right = 0, total = 0;
    for (std::size_t m = 0; m < hits.size() && m < f.per_mood.size(); ++m) {
        f.per_mood[m].chosen = hits[m].chosen;
        f.per_mood[m].hu = hits[m].hu();
        right += hits[m].hits;
        total += hits[m].shown;
    }
    f.answer_share = {total, right, wilson_interval(right, total), std::nullopt};
    std::vector<ChanceGroup> groups;
    // Starts at 1, as 1/0 is no chance; answers with four moods offered form a group of chance
    // 0.25.
    for (std::size_t options = 1; options < answers.offered.size(); ++options) {
        groups.push_back({1.0 / static_cast<double>(options), answers.offered[options]});
    }
    if (total > 0) f.answer_share.p_chance = chance_at_least(right, groups);
}

}  // namespace report
