#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/calendar.h"
#include "report/checkup_figures.h"
#include "report/intervals.h"
#include "report/period.h"
#include "report/strength_course.h"
#include "report/tally.h"
#include "report/vocabulary.h"

// The figures the staff report shows, worked out once for both builds: for
// everyone together and for each person, over the chosen period.
namespace report {

// Sessions listed one by one; the rest are summed up by week or month.
inline constexpr std::size_t LATEST_SESSIONS = 10;
// Up to this many days are shown week by week, longer spans month by month.
inline constexpr int MOST_DAYS_BY_WEEK = 62;

// Whole percent of part in whole, halves rounded up; nothing when whole is 0.
std::optional<int> percent(long long part, long long whole);

// The middle value of a list of tenths (the mean of the two middle ones,
// halves rounded up); nothing for an empty list.
std::optional<int> median_tenths(std::vector<int> values);

struct SessionFigure {
    LocalTime started_at;
    LocalTime ended_at;
    bool completed = false;
    long long duration_seconds = 0;
    long long answers = 0;
    long long correct = 0;
    std::optional<SessionLevels> levels;  // nothing when the answer log has no rows of it
};

struct MoodFigure {
    long long answers = 0;  // times the mood was shown and answered
    long long correct = 0;
    std::optional<int> median_tenths;  // seconds to the answer, in tenths
    long long chosen = 0;              // times its word was the answer
    std::optional<double> hu;          // the unbiased hit rate (report/hit_rates.h)
};

// The period's answer rows: the share right, its interval, and the chance
// of that many right or more by guessing among the moods each offered.
struct ShareFigure {
    long long answers = 0;
    long long correct = 0;
    std::optional<Interval> ci95;
    std::optional<double> p_chance;
};

struct Confusion {
    std::size_t shown = 0;
    std::size_t chosen = 0;
    long long count = 0;
};

// One level's answers in the period, and in the period it is compared with.
struct LevelFigure {
    Count now;
    Count before;
};

// One week or month of the period, from the session log.
struct PointFigure {
    DateRange range;
    long long sessions = 0;
    long long completed = 0;
    long long answers = 0;
    long long correct = 0;
    long long completed_answers = 0;  // of the sessions played to the end
    long long completed_correct = 0;
};

// Right answers now against before, level by level: the later levels are
// harder, so a month of short games would look better than one of whole
// games if the two were compared as they are. Each level of `now` that was
// also played `before` is weighed by its answers now.
struct Change {
    DateRange now;
    DateRange before;
    long long now_answers = 0;     // of the levels played in both
    long long before_answers = 0;
    int points = 0;                // percentage points, rounded half away from zero
};

struct PersonFigures {
    std::string name;  // as the files write it; empty for the guests
    std::optional<LocalTime> last_played;  // whatever the period

    long long sessions = 0;
    long long completed = 0;
    long long stopped = 0;
    long long answers = 0;  // the session log's right and wrong answers
    long long correct = 0;
    long long seconds_played = 0;
    long long answer_rows = 0;
    std::vector<SessionFigure> latest_sessions;  // the period's last few, oldest first
    std::vector<MoodFigure> per_mood;            // in the vocabulary's order
    std::vector<std::vector<long long>> confusion;  // [shown][chosen]
    std::vector<Confusion> top_confusions;          // wrong choices only, most frequent first, at most 3
    std::vector<LevelFigure> per_level;             // [level - 1]
    std::optional<int> chance_percent;              // right by guessing alone, from the options offered
    bool weekly = true;
    std::vector<PointFigure> points;  // oldest first, empty weeks or months included
    std::optional<Change> change;
    ShareFigure answer_share;
    std::vector<CheckupFigure> checkups;  // oldest first
    std::optional<CheckupChange> checkup_change;  // the first against the latest
    // A resident's face strengths now and week by week (as `weekly`) or
    // month by month; nothing for the guests and before any answer.
    std::optional<PersonStrengths> strength;

    bool guest() const { return name.empty(); }
    bool played() const { return sessions > 0 || answer_rows > 0 || !checkups.empty(); }
};

struct Summary {
    Vocabulary vocabulary;
    Period period;
    std::optional<DateRange> span;  // the period's days; for everything, the first and last day of the logs
    PersonFigures everyone;
    std::vector<PersonFigures> people;  // names in 가나다 order, the guests last
    int rows_skipped = 0;
    int rows_waiting = 0;  // rows the game holds that are not in the logs yet (given by the caller)

    bool empty() const { return !everyone.played(); }
};

Summary summarize(const Tally& tally);

}  // namespace report
