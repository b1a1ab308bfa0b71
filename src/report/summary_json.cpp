/*
 * Writes a whole summary as one JSON text. summary_json() opens the outer object and the helpers
 * append to the same writer, so the order of calls is the order of the members. figure_members()
 * serves both the totals and each person, which gives the two the same member names; check-ups and
 * strengths are added for people only. Helpers named for members expect an object already open,
 * while those named for an object open and close their own. Missing dates and times are written as
 * null.
 */
#include "report/summary_json.h"

#include "formats/json_writer.h"
#include "report/stats_json.h"

namespace report {

namespace {

using formats::JsonWriter;

// Tenths of a second as seconds with one decimal: 12.3.
void tenths_value(JsonWriter& w, const std::optional<int>& tenths) {
    if (tenths) {
        // Whole-number division keeps the decimal exact: 123 gives 12.3 and 7 gives 0.7. The
        // tenths must not be negative, as the remainder would bring a minus sign of its own.
        w.number_text(std::to_string(*tenths / 10) + "." + std::to_string(*tenths % 10));
    } else {
        w.null();
    }
}

void time_member(JsonWriter& w, std::string_view name, const std::optional<LocalTime>& time) {
    w.key(name);
    if (time) {
        w.value(local_time_text(*time));
    } else {
        w.null();
    }
}

void range_members(JsonWriter& w, std::string_view from, std::string_view to, const std::optional<DateRange>& range) {
    w.key(from);
    // Both keys are written either way, so a reader finds them even without a range.
    range ? w.value(iso_date(range->from)) : w.null();
    w.key(to);
    range ? w.value(iso_date(range->to)) : w.null();
}

void count_members(JsonWriter& w, std::string_view prefix, long long answers, long long correct) {
    const std::string p(prefix);
    // With the prefix "before_" the names become before_answers and so on, which lets two sets of
    // counts share one object.
    w.member(p + "answers", answers);
    w.member(p + "correct", correct);
    // percent() takes the correct answers first, the reverse of this function's own order.
    w.member(p + "percent_correct", percent(correct, answers));
}

void session_object(JsonWriter& w, const SessionFigure& f) {
    w.begin_object();
    w.member("started_at", local_time_text(f.started_at));
    w.member("ended_at", local_time_text(f.ended_at));
    w.member("status", f.completed ? "completed" : "stopped");
    w.member("duration_seconds", f.duration_seconds);
    count_members(w, "", f.answers, f.correct);
    const auto level = [&](int SessionLevels::*field) {
        // Takes a pointer to the field, so one check serves both levels below. A level of 0 or
        // less counts as none.
        return f.levels && (*f.levels).*field > 0 ? std::optional<int>((*f.levels).*field) : std::nullopt;
    };
    w.member("highest_level", level(&SessionLevels::highest));
    w.member("first_level", level(&SessionLevels::first));
    // Here 0 is kept as a value; only a session without level data has none.
    w.member("last_level_finished", f.levels ? std::optional<int>(f.levels->finished) : std::nullopt);
    w.end_object();
}

// The members a person's record and the whole installation's share.
void figure_members(JsonWriter& w, const PersonFigures& f, const Vocabulary& vocabulary) {
    // Indices in the figures refer to the order of this one list, which also supplies the keys
    // written for them.
    const std::vector<Term>& moods = vocabulary.moods;
    w.key("sessions");
    w.begin_object();
    w.member("total", f.sessions);
    w.member("completed", f.completed);
    w.member("stopped", f.stopped);
    w.end_object();
    w.key("answers");
    w.begin_object();
    w.member("total", f.answers);
    w.member("correct", f.correct);
    w.member("percent_correct", percent(f.correct, f.answers));
    w.end_object();
    w.member("seconds_played", f.seconds_played);

    // The latest sessions only: a centre's years of them would not fit a page.
    w.key("per_session");
    w.begin_array();
    for (const SessionFigure& s : f.latest_sessions) session_object(w, s);
    w.end_array();

    w.key("per_mood");
    w.begin_array();
    for (std::size_t m = 0; m < moods.size(); ++m) {
        // The index is not checked here, so per_mood must have an entry for every mood of the
        // vocabulary.
        const MoodFigure& mood = f.per_mood[m];
        w.begin_object();
        w.member("mood", moods[m].key);
        w.member("label", moods[m].label);
        count_members(w, "", mood.answers, mood.correct);
        w.key("median_seconds");
        tenths_value(w, mood.median_tenths);
        mood_statistics_members(w, mood);
        w.end_object();
    }
    w.end_array();

    w.key("confusion");
    w.begin_object();
    w.key("moods");
    w.begin_array();
    // The keys are listed because the counts below are bare nested arrays that name no mood
    // themselves.
    for (const Term& t : moods) w.value(t.key);
    w.end_array();
    w.key("counts");
    w.begin_array();
    for (const auto& row : f.confusion) {
        w.begin_array();
        for (long long count : row) w.value(count);
        w.end_array();
    }
    w.end_array();
    w.end_object();

    w.key("top_confusions");
    w.begin_array();
    for (const Confusion& c : f.top_confusions) {
        w.begin_object();
        // Both are indices into the mood list and must be below its size.
        w.member("shown", moods[c.shown].key);
        w.member("chosen", moods[c.chosen].key);
        w.member("count", c.count);
        w.end_object();
    }
    w.end_array();
    w.member("answer_rows", f.answer_rows);

    time_member(w, "last_played", f.last_played);
    w.member("chance_percent", f.chance_percent);
    share_members(w, f.answer_share);

    // Levels with answers in the period or the one before it.
    w.key("per_level");
    w.begin_array();
    for (std::size_t l = 0; l < f.per_level.size(); ++l) {
        const LevelFigure& level = f.per_level[l];
        // A level played only in the earlier period is kept, so that its before_ counts are not
        // lost.
        if (level.now.answers == 0 && level.before.answers == 0) continue;
        w.begin_object();
        // Index 0 is level 1. The number is written out because skipped levels make the position
        // in the array useless for finding it.
        w.member("level", static_cast<long long>(l + 1));
        count_members(w, "", level.now.answers, level.now.correct);
        count_members(w, "before_", level.before.answers, level.before.correct);
        w.end_object();
    }
    w.end_array();

    w.key("periods");
    w.begin_array();
    for (const PointFigure& p : f.points) {
        w.begin_object();
        range_members(w, "from", "to", p.range);
        w.member("sessions", p.sessions);
        w.member("completed", p.completed);
        // Derived from the other two: 5 sessions with 3 completed give 2 stopped.
        w.member("stopped", p.sessions - p.completed);
        count_members(w, "", p.answers, p.correct);
        w.end_object();
    }
    w.end_array();

    // The key is already out, so a value must follow in both cases: the object or null.
    w.key("change");
    if (f.change) {
        w.begin_object();
        range_members(w, "from", "to", f.change->now);
        // The earlier range stands in the same object as the later one and so needs names of its
        // own.
        range_members(w, "before_from", "before_to", f.change->before);
        w.member("answers", f.change->now_answers);
        w.member("before_answers", f.change->before_answers);
        w.member("percent_points", static_cast<long long>(f.change->points));
        w.end_object();
    } else {
        w.null();
    }
}

// Mood key -> whole percent, the rest mood left out.
void strengths_object(JsonWriter& w, const std::vector<int>& strengths, const Vocabulary& vocabulary) {
    w.begin_object();
    // Pairs by index and stops at the shorter list, so a mood without a strength gets no member.
    for (std::size_t m = 0; m < vocabulary.moods.size() && m < strengths.size(); ++m) {
        if (vocabulary.moods[m].key == vocabulary.rest_mood) continue;
        w.member(vocabulary.moods[m].key, static_cast<long long>(strengths[m]));
    }
    w.end_object();
}

// people[].strength (null for a guest and before any answer) and
// people[].strength_by_period: each week's or month's first day, where each
// mood stood at its end, and its answers per mood.
void strength_members(JsonWriter& w, const PersonFigures& p, const Vocabulary& vocabulary) {
    w.key("strength");
    if (p.strength) strengths_object(w, p.strength->current, vocabulary);
    else w.null();
    w.key("strength_by_period");
    w.begin_array();
    // Without strengths the array is left empty, whereas "strength" above becomes null.
    if (p.strength) {
        for (const StrengthPeriod& period : p.strength->periods) {
            w.begin_object();
            w.member("from", iso_date(period.first_day));
            // "from" gives only the first day, so this tells the reader how long the period runs.
            w.member("by", p.weekly ? "week" : "month");
            w.key("strength");
            strengths_object(w, period.strength, vocabulary);
            w.key("answers");
            w.begin_object();
            for (std::size_t m = 0; m < vocabulary.moods.size() && m < period.answers.size(); ++m) {
                // Left out here as in strengths_object(), so both objects of a period name the
                // same moods.
                if (vocabulary.moods[m].key == vocabulary.rest_mood) continue;
                w.key(vocabulary.moods[m].key);
                w.begin_object();
                count_members(w, "", period.answers[m].answers, period.answers[m].correct);
                w.end_object();
            }
            w.end_object();
            w.end_object();
        }
    }
    w.end_array();
}

}  // namespace

std::string json_string(std::string_view utf8) {
    std::string out;
    // The same SCRIPT_JSON mode as the writer in summary_json(), so text from either is spelled
    // alike.
    formats::append_json_string(out, utf8, formats::SCRIPT_JSON);
    return out;
}

std::string summary_json(const Summary& s) {
    JsonWriter w(formats::SCRIPT_JSON);
    w.begin_object();
    w.member("game", s.vocabulary.game_key);
    w.key("period");
    w.begin_object();
    w.member("name", period_name(s.period.choice));
    // The dates come from the summary's span and not from the chosen period, and are null when
    // there is no span.
    range_members(w, "from", "to", s.span);
    w.end_object();
    // Goes straight into the outer object, so the totals stand beside "game" and "people" without
    // an object of their own.
    figure_members(w, s.everyone, s.vocabulary);
    w.member("rows_skipped", static_cast<long long>(s.rows_skipped));
    w.key("people");
    w.begin_array();
    for (const PersonFigures& person : s.people) {
        w.begin_object();
        // A guest is written under one fixed name in place of the stored one.
        w.member("name", person.guest() ? std::string(GUEST_NAME) : person.name);
        figure_members(w, person, s.vocabulary);
        checkup_members(w, person, s.vocabulary);
        // Comes after the shared members and also runs for a guest, whose entry then has the same
        // keys as the others.
        strength_members(w, person, s.vocabulary);
        w.end_object();
    }
    w.end_array();
    w.member("rows_waiting", static_cast<long long>(s.rows_waiting));
    w.end_object();
    // Taken only after the outer object is closed, since the text is not complete JSON before
    // that.
    return w.take();
}

}  // namespace report
