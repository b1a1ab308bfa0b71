#include "report/summary_json.h"

#include "support/json_writer.h"

namespace report {

namespace {

// Tenths of a second as seconds with one decimal: 12.3.
void tenths_value(support::JsonWriter& w, const std::optional<int>& tenths) {
    if (tenths) {
        w.number_text(std::to_string(*tenths / 10) + "." + std::to_string(*tenths % 10));
    } else {
        w.null();
    }
}

}  // namespace

std::string json_string(std::string_view utf8) {
    std::string out;
    support::append_json_string(out, utf8, support::SCRIPT_JSON);
    return out;
}

std::string summary_json(const Summary& s) {
    support::JsonWriter w(support::SCRIPT_JSON);
    const std::vector<Term>& moods = s.vocabulary.moods;
    w.begin_object();
    w.member("game", s.vocabulary.game_key);
    w.key("sessions");
    w.begin_object();
    w.member("total", s.sessions);
    w.member("completed", s.completed);
    w.member("stopped", s.stopped);
    w.end_object();
    w.key("answers");
    w.begin_object();
    w.member("total", s.answers);
    w.member("correct", s.correct);
    w.member("percent_correct", percent(s.correct, s.answers));
    w.end_object();
    w.member("seconds_played", s.seconds_played);

    w.key("per_session");
    w.begin_array();
    for (const SessionFigure& f : s.per_session) {
        w.begin_object();
        w.member("started_at", f.started_at);
        w.member("ended_at", f.ended_at);
        w.member("status", f.status);
        w.member("duration_seconds", f.duration_seconds);
        w.member("answers", f.answers);
        w.member("correct", f.correct);
        w.member("percent_correct", percent(f.correct, f.answers));
        w.member("highest_level", f.highest_level);
        w.end_object();
    }
    w.end_array();

    w.key("per_mood");
    w.begin_array();
    for (std::size_t m = 0; m < moods.size(); ++m) {
        const MoodFigure& f = s.per_mood[m];
        w.begin_object();
        w.member("mood", moods[m].key);
        w.member("label", moods[m].label);
        w.member("answers", f.answers);
        w.member("correct", f.correct);
        w.member("percent_correct", percent(f.correct, f.answers));
        w.key("median_seconds");
        tenths_value(w, f.median_tenths);
        w.end_object();
    }
    w.end_array();

    w.key("confusion");
    w.begin_object();
    w.key("moods");
    w.begin_array();
    for (const Term& t : moods) w.value(t.key);
    w.end_array();
    w.key("counts");
    w.begin_array();
    for (const auto& row : s.confusion) {
        w.begin_array();
        for (long long count : row) w.value(count);
        w.end_array();
    }
    w.end_array();
    w.end_object();

    w.key("top_confusions");
    w.begin_array();
    for (const Confusion& c : s.top_confusions) {
        w.begin_object();
        w.member("shown", moods[c.shown].key);
        w.member("chosen", moods[c.chosen].key);
        w.member("count", c.count);
        w.end_object();
    }
    w.end_array();

    w.member("answer_rows", s.answer_rows);
    w.member("rows_skipped", static_cast<long long>(s.rows_skipped));
    w.member("rows_waiting", static_cast<long long>(s.rows_waiting));
    w.end_object();
    return w.take();
}

}  // namespace report
