/*
 * Condenses the tally into the report's summary. Sessions are sorted by start once, then shared as
 * pointers between the figures for everyone and those for each person, which run through the same
 * code. Session rows supply counts, recent games and the course over time; the answer tally
 * supplies moods, levels and the change between periods. Strengths and check-ups are attached
 * afterwards, because the choice of weekly or monthly strengths depends on figures worked out
 * before.
 */
#include "report/figures.h"

#include <algorithm>
#include <cmath>

#include "report/training_stats.h"

namespace report {

namespace {

using Sessions = std::vector<const StoredSession*>;

bool earlier(const LocalTime& a, const LocalTime& b) { return a.key() < b.key(); }

// The levels of the months from `first` to `last` (month numbers), added up.
std::vector<Count> levels_of_months(const AnswerTally& answers, int first, int last, int levels) {
    // Both end months are included, and a month without answers is simply not in the map. Each
    // stored month must have at least `levels` entries.
    std::vector<Count> sum(static_cast<std::size_t>(levels));
    for (auto it = answers.months.lower_bound(first); it != answers.months.end() && it->first <= last; ++it) {
        for (std::size_t l = 0; l < sum.size(); ++l) sum[l] += it->second[l];
    }
    return sum;
}

// Answers are tallied by month, so a range that starts or ends inside a month takes in that
// month's whole tally. Without a range the bounds are wide enough to cover every month.
std::vector<Count> levels_of_range(const AnswerTally& answers, std::optional<DateRange> range, int levels) {
    if (!range) return levels_of_months(answers, 0, 1 << 30, levels);
    return levels_of_months(answers, month_number(range->from), month_number(range->to), levels);
}

// Compares two periods as if both had the same mix of levels, so moving on to harder levels does
// not look like a decline. Say level 1 has 8 of 10 right now and 10 of 20 before, and level 2 has
// 15 of 30 now and 4 of 10 before. Then 5 + 12 = 17 right answers were expected, 23 were given,
// and the change is 100 * 6 / 40 = 15 points.
std::optional<Change> level_matched_change(const std::vector<Count>& now, const std::vector<Count>& before,
                                           DateRange now_range, DateRange before_range) {
    Change change{now_range, before_range, 0, 0, 0};
    long long right_now = 0;
    double expected = 0;  // right answers now had each level gone as it went before
    for (std::size_t l = 0; l < now.size(); ++l) {
        // A level played in only one period has nothing to be compared with. Skipping it also
        // keeps the division below from meeting a zero.
        if (now[l].answers == 0 || before[l].answers == 0) continue;
        change.now_answers += now[l].answers;
        change.before_answers += before[l].answers;
        right_now += now[l].correct;
        expected += static_cast<double>(now[l].answers) * static_cast<double>(before[l].correct) /
                    static_cast<double>(before[l].answers);
    }
    if (change.now_answers == 0) return std::nullopt;
    change.points = static_cast<int>(
        std::lround(100.0 * (static_cast<double>(right_now) - expected) / static_cast<double>(change.now_answers)));
    return change;
}

// The week (from Monday) or month of `date`, as an index from the range's first.
std::size_t point_index(Date date, DateRange range, bool weekly) {
    if (!weekly) return static_cast<std::size_t>(month_number(date) - month_number(range.from));
    // Counting from the Monday on or before the range's start keeps weeks whole. If the range
    // starts on a Wednesday, the next Monday is 5 days later, and (5 + 2) / 7 = 1 puts it in the
    // second week. The date must not precede the range, as the result is unsigned.
    const int monday = day_number(range.from) - weekday(range.from);
    return static_cast<std::size_t>((day_number(date) - monday) / 7);
}

// Cuts the range into consecutive weeks or months, including those without games. The cuts must
// agree with point_index, which finds a point by its position. The first and last may be short: a
// range from Wednesday has a first week of five days.
std::vector<PointFigure> empty_points(DateRange range, bool weekly) {
    std::vector<PointFigure> points;
    Date from = range.from;
    while (from <= range.to) {
        Date to = weekly ? date_of_day(day_number(from) + 6 - weekday(from)) : last_of_month(from);
        to = std::min(to, range.to);
        points.push_back({DateRange{from, to}});
        from = date_of_day(day_number(to) + 1);
    }
    return points;
}

// Expects the sessions in order of start: the latest games and the span of days are both read off
// the ends of the list.
void add_sessions(PersonFigures& f, const Sessions& all, const Tally& tally) {
    const Period& period = tally.period();
    Sessions in_period;
    for (const StoredSession* s : all) {
        if (period.contains(s->row.started_at.date)) in_period.push_back(s);
    }
    for (const StoredSession* s : in_period) {
        f.sessions += 1;
        (s->row.completed ? f.completed : f.stopped) += 1;
        f.answers += s->row.correct + s->row.wrong;
        f.correct += s->row.correct;
        // A negative duration counts as zero rather than reducing the total.
        f.seconds_played += std::max(0LL, s->row.duration_seconds);
    }
    // Taking the smaller number first keeps the unsigned subtraction from wrapping when there are
    // fewer sessions than the limit.
    const std::size_t first = in_period.size() - std::min(in_period.size(), LATEST_SESSIONS);
    for (std::size_t i = first; i < in_period.size(); ++i) {
        const SessionRow& row = in_period[i]->row;
        SessionFigure figure{row.started_at, row.ended_at,   row.completed, row.duration_seconds,
                             row.correct + row.wrong, row.correct, in_period[i]->levels};
        // Levels stored with the session win; the tally's are used only to fill a gap.
        if (const SessionLevels* levels = tally.levels_of(row.started_at); levels && !figure.levels) figure.levels = *levels;
        f.latest_sessions.push_back(figure);
    }

    // Week by week or month by month over the period, or over the days this
    // person played when the period is everything.
    std::optional<DateRange> range = period.range;
    if (!range && !in_period.empty()) range = DateRange{in_period.front()->row.started_at.date, in_period.back()->row.started_at.date};
    // Neither a period nor a session in it: there is no span to divide, so the points stay empty.
    if (!range) return;
    f.weekly = day_number(range->to) - day_number(range->from) < MOST_DAYS_BY_WEEK;
    f.points = empty_points(*range, f.weekly);
    for (const StoredSession* s : in_period) {
        // The index has no bounds check of its own. It relies on each session's date lying inside
        // the range that the points were built from.
        PointFigure& point = f.points[point_index(s->row.started_at.date, *range, f.weekly)];
        const long long answers = s->row.correct + s->row.wrong;
        point.sessions += 1;
        point.answers += answers;
        point.correct += s->row.correct;
        if (s->row.completed) {
            point.completed += 1;
            point.completed_answers += answers;
            point.completed_correct += s->row.correct;
        }
    }
}

void add_answers(PersonFigures& f, const AnswerTally& answers, const Tally& tally) {
    const Vocabulary& vocabulary = tally.vocabulary();
    const Period& period = tally.period();
    const std::size_t n = vocabulary.moods.size();
    f.answer_rows = answers.rows;
    f.per_mood.assign(n, {});
    f.confusion.assign(n, std::vector<long long>(n, 0));
    for (std::size_t shown = 0; shown < n; ++shown) {
        for (std::size_t chosen = 0; chosen < n; ++chosen) {
            // The matrix is stored flat, one row per shown mood: with six moods, shown 2 and
            // chosen 4 is entry 2 * 6 + 4 = 16.
            const long long count = answers.confusion[shown * n + chosen];
            f.confusion[shown][chosen] = count;
            f.per_mood[shown].answers += count;
            if (shown == chosen) f.per_mood[shown].correct += count;
            if (shown != chosen && count > 0) f.top_confusions.push_back({shown, chosen, count});
        }
        f.per_mood[shown].median_tenths = median_tenths(answers.tenths[shown]);
    }
    // Ties keep the vocabulary's order, so the sentence never depends on chance.
    std::stable_sort(f.top_confusions.begin(), f.top_confusions.end(),
                     [](const Confusion& a, const Confusion& b) { return a.count > b.count; });
    if (f.top_confusions.size() > 3) f.top_confusions.resize(3);

    const std::vector<Count> now = levels_of_range(answers, period.range, vocabulary.levels);
    // Without an earlier period this is a row of zero counts, so both vectors have the same length
    // and can be indexed together below.
    const std::vector<Count> before =
        period.before ? levels_of_range(answers, period.before, vocabulary.levels) : std::vector<Count>(now.size());
    Count total;
    for (std::size_t l = 0; l < now.size(); ++l) {
        f.per_level.push_back({now[l], before[l]});
        total += now[l];
    }
    add_training_statistics(f, answers);
    if (total.answers > 0) {
        // Dividing the summed chance by the answers gives the average over the levels actually
        // played, weighted by how much each was played.
        f.chance_percent = static_cast<int>(std::lround(100.0 * total.chance / static_cast<double>(total.answers)));
    }

    if (period.range && period.before) {
        f.change = level_matched_change(now, before, *period.range, *period.before);
    } else if (!period.range && !answers.months.empty()) {
        // Everything: the last month played against the month before it.
        const int last = answers.months.rbegin()->first;
        // The comparison is with the calendar month just before, not the previous month played. If
        // that one has no answers, no level matches and there is no change to report.
        f.change = level_matched_change(answers.months.rbegin()->second,
                                        levels_of_months(answers, last - 1, last - 1, vocabulary.levels),
                                        month_of(first_of_month_number(last)),
                                        month_of(first_of_month_number(last - 1)));
    }
}

PersonFigures person_figures(std::string name, const Sessions& sessions, const AnswerTally& answers,
                             const Tally& tally) {
    PersonFigures f;
    f.name = std::move(name);
    f.last_played = answers.last_started;
    // Sessions and answers are recorded separately, so the later of the two last starts is taken.
    if (!sessions.empty() && (!f.last_played || earlier(*f.last_played, sessions.back()->row.started_at))) {
        f.last_played = sessions.back()->row.started_at;
    }
    add_sessions(f, sessions, tally);
    add_answers(f, answers, tally);
    return f;
}

}  // namespace

// Rounds to the nearest whole percent in integers, halves upwards, for counts that are not
// negative: 1 of 8 is (200 + 8) / 16 = 13. Nothing when there is no whole to divide by.
std::optional<int> percent(long long part, long long whole) {
    if (whole <= 0) return std::nullopt;
    return static_cast<int>((200 * part + whole) / (2 * whole));
}

// Takes its own copy because nth_element reorders the values. For an even count it averages the
// middle two, rounding half up: 3, 5, 8, 10 has upper 8 and lower 5, giving (5 + 8 + 1) / 2 = 7.
std::optional<int> median_tenths(std::vector<int> values) {
    if (values.empty()) return std::nullopt;
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    const int upper = *mid;
    if (values.size() % 2 == 1) return upper;
    // After nth_element everything before `mid` is no larger than it, so the largest of those is
    // the lower middle value.
    const int lower = *std::max_element(values.begin(), mid);
    return (lower + upper + 1) / 2;
}

Summary summarize(const Tally& tally) {
    Summary s;
    s.vocabulary = tally.vocabulary();
    s.period = tally.period();
    s.rows_skipped = tally.rows_skipped();

    std::vector<StoredSession> sessions = tally.sessions();
    // Stable, so sessions with the same start keep the tally's order. Sorting must come before the
    // pointers below are taken, and the vector must not change while they are in use.
    std::stable_sort(sessions.begin(), sessions.end(), [](const StoredSession& a, const StoredSession& b) {
        return earlier(a.row.started_at, b.row.started_at);
    });
    Sessions all;
    std::vector<Sessions> by_person(tally.names().size());
    for (const StoredSession& session : sessions) {
        all.push_back(&session);
        by_person[static_cast<std::size_t>(session.person)].push_back(&session);
    }

    s.span = s.period.range;
    // With no period set, the span runs from the earliest to the latest start found in either
    // answers or sessions, and stays empty when there are neither.
    if (!s.span) {
        std::optional<LocalTime> first = tally.everyone().first_started;
        std::optional<LocalTime> last = tally.everyone().last_started;
        if (!sessions.empty()) {
            if (!first || earlier(sessions.front().row.started_at, *first)) first = sessions.front().row.started_at;
            if (!last || earlier(*last, sessions.back().row.started_at)) last = sessions.back().row.started_at;
        }
        if (first && last) s.span = DateRange{first->date, last->date};
    }

    s.everyone = person_figures("", all, tally.everyone(), tally);
    // The strengths' course by week or month, as each person's other figures go.
    std::map<std::string, PersonStrengths> by_week = tally.strengths(true).finish();
    std::map<std::string, PersonStrengths> by_month = tally.strengths(false).finish();
    std::vector<std::vector<CheckupFigure>> checkups(tally.names().size());
    for (const Tally::Checkup& c : tally.checkups()) {
        checkups[static_cast<std::size_t>(c.person)].push_back(
            checkup_figure(c.started_at, c.completed, c.faces, s.vocabulary.moods.size()));
    }
    for (std::size_t p = 0; p < tally.names().size(); ++p) {
        const AnswerTally& answers = tally.people()[p];
        // People with nothing to show are left out, so a position in `s.people` is not a person
        // number; the tally's lists are still indexed by `p`.
        if (by_person[p].empty() && answers.months.empty() && checkups[p].empty()) continue;
        s.people.push_back(person_figures(tally.names()[p], by_person[p], answers, tally));
        PersonFigures& f = s.people.back();
        f.checkups = std::move(checkups[p]);
        // A change needs two different check-ups; with one, first and latest would be the same.
        if (f.checkups.size() >= 2) f.checkup_change = checkup_change(f.checkups.front(), f.checkups.back());
        // Must follow person_figures, which sets `weekly`, so that the strengths are divided in
        // time like the person's other points. The map's keys are person numbers written as text.
        std::map<std::string, PersonStrengths>& strengths = f.weekly ? by_week : by_month;
        const auto strength = strengths.find(std::to_string(p));
        if (strength != strengths.end()) f.strength = std::move(strength->second);
    }
    std::sort(s.people.begin(), s.people.end(), [](const PersonFigures& a, const PersonFigures& b) {
        // Guests go after everyone else; within each group the order is by name.
        if (a.guest() != b.guest()) return b.guest();
        return a.name < b.name;
    });
    return s;
}

}  // namespace report
