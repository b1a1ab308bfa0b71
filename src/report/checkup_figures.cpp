/*
 * Turns one check-up's answers into its figures, and compares two check-ups face by face. The
 * first step counts answers in a matrix of shown against chosen moods and derives shares, interval
 * and guessing probability from the counts. The comparison sorts each shared face into one of four
 * right-or-wrong pairs, and every figure of the change comes from those.
 */
#include "report/checkup_figures.h"

#include <algorithm>
#include <map>

#include "report/chance.h"
#include "report/figures.h"

namespace report {

CheckupFigure checkup_figure(const LocalTime& started_at, bool completed, std::vector<CheckupAnswer> faces,
                             std::size_t moods) {
    CheckupFigure f;
    f.started_at = started_at;
    f.completed = completed;
    std::vector<std::vector<long long>> confusion(moods, std::vector<long long>(moods, 0));
    long long trained = 0, trained_right = 0;
    for (const CheckupAnswer& a : faces) {
        // A mood number outside the matrix cannot be counted. Such an answer is left out of every
        // figure here but stays in `faces`, so later readers must check the range again.
        if (a.shown >= moods || a.chosen >= moods) continue;
        confusion[a.shown][a.chosen] += 1;
        f.answers += 1;
        f.correct += a.right() ? 1 : 0;
        if (a.trained_person) {
            trained += 1;
            trained_right += a.right() ? 1 : 0;
        }
    }
    f.faces = std::move(faces);
    f.percent = percent(f.correct, f.answers);
    f.ci95 = wilson_interval(f.correct, f.answers);
    if (f.answers > 0 && moods > 0) f.p_chance = binomial_at_least(f.correct, f.answers, 1.0 / static_cast<double>(moods));
    f.per_mood = mood_hits(confusion);
    f.trained_percent = percent(trained_right, trained);
    f.untrained_percent = percent(f.correct - trained_right, f.answers - trained);
    return f;
}

std::optional<CheckupChange> checkup_change(const CheckupFigure& first, const CheckupFigure& latest) {
    // A face answered twice in one check-up counts by its first answer.
    std::map<int, bool> first_right;
    for (const CheckupAnswer& a : first.faces) first_right.emplace(a.face, a.right());
    std::map<int, bool> seen;
    CheckupChange change;
    for (const CheckupAnswer& a : latest.faces) {
        const auto before = first_right.find(a.face);
        if (before == first_right.end() || !seen.emplace(a.face, true).second) continue;
        const bool now = a.right();
        (before->second ? (now ? change.pairs.both : change.pairs.first_only)
                        : (now ? change.pairs.second_only : change.pairs.neither)) += 1;
    }
    const long long n = change.pairs.total();
    if (n == 0) return std::nullopt;
    change.first_correct = change.pairs.both + change.pairs.first_only;
    change.latest_correct = change.pairs.both + change.pairs.second_only;
    // With 30 shared faces, 15 right at first and 21 at the latest, this is 100 * 6 / 30 = 20
    // points.
    change.points = 100.0 * static_cast<double>(change.latest_correct - change.first_correct) / static_cast<double>(n);
    change.ci95 = paired_difference_interval(change.pairs);
    // Right only in the second check-up means gained, right only in the first means lost.
    change.p_mcnemar = mcnemar_exact(change.pairs.second_only, change.pairs.first_only);
    return change;
}

}  // namespace report
