/*
 * Writes statistics into JSON that the caller has already opened. Small helpers spell each kind of
 * number with a fixed printf format and pass the finished text to the writer, so the digits shown
 * are settled here. A missing share, probability or interval becomes null, so its key still
 * appears. The writer is shared by reference: after each key() exactly one value, array or object
 * must follow.
 */
#include "report/stats_json.h"

#include <cstdio>

namespace report {

namespace {

using formats::JsonWriter;

// The buffer holds 39 characters, ample for shares, percentages and four significant digits;
// snprintf would cut a longer text short instead of overrunning.
std::string spelled(const char* format, double value) {
    char text[40];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// "-0.0" reads as a number but looks like a fault to whoever reads it.
std::string one_decimal(double value) {
    // A value such as -0.04 rounds to "-0.0", so the test is made on the rounded text and not on
    // the number.
    const std::string text = spelled("%.1f", value);
    return text == "-0.0" ? "0.0" : text;
}

void share_value(JsonWriter& w, const std::optional<double>& share) {
    share ? w.number_text(spelled("%.3f", *share)) : w.null();
}

void probability_value(JsonWriter& w, const std::optional<double>& p) {
    // %.4g turns to an exponent for small values: 0.00001234 is written as 1.234e-05, which is
    // still a valid JSON number.
    p ? w.number_text(spelled("%.4g", *p)) : w.null();
}

void interval_value(JsonWriter& w, const std::optional<Interval>& interval) {
    if (!interval) {
        w.null();
        return;
    }
    w.begin_array();
    // The bounds are shares, so 0.5814 becomes 58.1.
    w.number_text(one_decimal(100 * interval->low));
    w.number_text(one_decimal(100 * interval->high));
    w.end_array();
}

}  // namespace

void mood_statistics_members(JsonWriter& w, const MoodFigure& mood) {
    w.member("chosen", mood.chosen);
    w.key("hu");
    share_value(w, mood.hu);
}

void share_members(JsonWriter& w, const ShareFigure& share) {
    w.key("ci95");
    interval_value(w, share.ci95);
    w.key("p_chance");
    probability_value(w, share.p_chance);
}

void checkup_object(JsonWriter& w, const CheckupFigure& c, const Vocabulary& vocabulary) {
    w.begin_object();
    w.member("started_at", local_time_text(c.started_at));
    w.member("status", c.completed ? "completed" : "stopped");
    w.member("answers", c.answers);
    w.member("correct", c.correct);
    w.member("percent", c.percent);
    w.key("ci95");
    interval_value(w, c.ci95);
    w.key("p_chance");
    probability_value(w, c.p_chance);
    w.key("per_mood");
    w.begin_object();
    // Moods and figures are paired by index; stopping at the shorter list keeps the index valid in
    // both.
    for (std::size_t m = 0; m < vocabulary.moods.size() && m < c.per_mood.size(); ++m) {
        const MoodHits& mood = c.per_mood[m];
        w.key(vocabulary.moods[m].key);
        w.begin_object();
        w.member("shown", mood.shown);
        w.member("hits", mood.hits);
        w.member("chosen", mood.chosen);
        w.key("hit_rate");
        share_value(w, mood.hit_rate());
        w.key("hu");
        share_value(w, mood.hu());
        w.end_object();
    }
    w.end_object();
    w.member("trained_percent", c.trained_percent);
    w.member("untrained_percent", c.untrained_percent);
    w.end_object();
}

void checkup_change_object(JsonWriter& w, const CheckupChange& change) {
    w.begin_object();
    w.member("faces", change.faces());
    w.member("first_correct", change.first_correct);
    w.member("latest_correct", change.latest_correct);
    w.key("points");
    // Already in percentage points, so it is not multiplied by 100 as the interval's bounds are.
    w.number_text(one_decimal(change.points));
    w.key("ci95");
    interval_value(w, change.ci95);
    w.key("p_mcnemar");
    probability_value(w, change.p_mcnemar);
    w.end_object();
}

void checkup_members(JsonWriter& w, const PersonFigures& person, const Vocabulary& vocabulary) {
    w.key("checkups");
    w.begin_array();
    for (const CheckupFigure& c : person.checkups) checkup_object(w, c, vocabulary);
    w.end_array();
    w.key("checkup_change");
    // The cast makes both branches void, as the conditional operator needs when
    // checkup_change_object() returns nothing.
    person.checkup_change ? checkup_change_object(w, *person.checkup_change) : static_cast<void>(w.null());
}

}  // namespace report
