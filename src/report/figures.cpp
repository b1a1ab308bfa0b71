/*
 * Turns parsed log rows into the figures of a report. Totals and the per-session list come from
 * the session rows, while the mood figures and confusions come from the answer rows; the two meet
 * only through started_at, which gives each session its highest level. Mood numbers in the answers
 * index the vocabulary's moods directly, so they must be below its size.
 */
#include "report/figures.h"

#include <algorithm>
#include <map>

namespace report {

std::optional<int> percent(long long part, long long whole) {
    if (whole <= 0) return std::nullopt;
    // Rounds halves up in whole numbers: 1 of 8 gives (200 + 8) / 16 = 13 for 12.5 percent.
    return static_cast<int>((200 * part + whole) / (2 * whole));
}

std::optional<int> median_tenths(std::vector<int> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    if (values.size() % 2 == 1) return values[mid];
    // The added 1 rounds a half up: 12 and 15 give 28 / 2 = 14.
    return (values[mid - 1] + values[mid] + 1) / 2;
}

Summary summarize(const LogData& data, const Vocabulary& vocabulary) {
    Summary s;
    s.vocabulary = vocabulary;
    s.rows_skipped = data.rows_skipped;
    s.answer_rows = static_cast<long long>(data.answers.size());

    std::map<std::string, int> highest_level;
    for (const AnswerRow& a : data.answers) {
        int& level = highest_level[a.started_at];
        level = std::max(level, a.level);
    }

    for (const SessionRow& row : data.sessions) {
        // Any status but "completed" counts as stopped, so each row adds to exactly one of the
        // two.
        s.sessions += 1;
        (row.status == "completed" ? s.completed : s.stopped) += 1;
        s.answers += row.correct + row.wrong;
        s.correct += row.correct;
        // A negative duration adds nothing to the total, but the session's own figure below keeps
        // it as logged.
        s.seconds_played += std::max(0LL, row.duration_seconds);
        SessionFigure f{row.started_at, row.ended_at, row.status, row.duration_seconds, row.correct + row.wrong,
                        row.correct, std::nullopt};
        // Uses find rather than [], so a session without answer rows keeps an empty level instead
        // of 0.
        if (const auto it = highest_level.find(row.started_at); it != highest_level.end()) f.highest_level = it->second;
        s.per_session.push_back(std::move(f));
    }
    // Sessions with equal start texts stay in log order.
    std::stable_sort(s.per_session.begin(), s.per_session.end(),
                     [](const SessionFigure& a, const SessionFigure& b) { return a.started_at < b.started_at; });

    const std::size_t n = vocabulary.moods.size();
    s.per_mood.assign(n, {});
    s.confusion.assign(n, std::vector<long long>(n, 0));
    std::vector<std::vector<int>> times(n);
    for (const AnswerRow& a : data.answers) {
        s.per_mood[a.mood].answers += 1;
        if (a.correct) s.per_mood[a.mood].correct += 1;
        s.confusion[a.mood][a.chosen] += 1;
        times[a.mood].push_back(a.tenths);
    }
    // A mood that was never shown has no times, and its median stays empty.
    for (std::size_t m = 0; m < n; ++m) s.per_mood[m].median_tenths = median_tenths(std::move(times[m]));

    for (std::size_t shown = 0; shown < n; ++shown) {
        for (std::size_t chosen = 0; chosen < n; ++chosen) {
            if (shown != chosen && s.confusion[shown][chosen] > 0) {
                s.top_confusions.push_back({shown, chosen, s.confusion[shown][chosen]});
            }
        }
    }
    // Ties keep the vocabulary's order, so the sentence never depends on chance.
    std::stable_sort(s.top_confusions.begin(), s.top_confusions.end(),
                     [](const Confusion& a, const Confusion& b) { return a.count > b.count; });
    if (s.top_confusions.size() > 3) s.top_confusions.resize(3);
    return s;
}

}  // namespace report
