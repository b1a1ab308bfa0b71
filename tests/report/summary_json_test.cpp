/*
 * Pins the JSON text that the report's summary, check-up and string writers produce, by comparing
 * it with literal fragments. Most tests take a ready summary from the fixture logs for a chosen
 * period and search its JSON; the check-up test builds its figures directly and hands them to a
 * JsonWriter. The last test writes its own four logs and takes them through a Tally, read_logs and
 * summarize, then renders the same Summary as JSON and as HTML. Since fragments are matched
 * verbatim, a change in key order, spacing or rounding fails here even when the numbers are right.
 */
#include "report/summary_json.h"

#include <gtest/gtest.h>

#include "fixture_logs.h"
#include "logs/answer_log_format.h"
#include "report/log_reader.h"
#include "report/report_html.h"
#include "report/stats_json.h"

namespace {

using report::PeriodChoice;

// The part may match anywhere in the text, so a fragment that must belong to one person has to
// carry enough of its surroundings to be unmistakable. A miss is reported and the test goes on to
// its next check.
void expect_in(const std::string& json, std::string_view part) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\nnot in\n" << json;
}

TEST(SummaryJson, TheWholeInstallationFirstThenEachPerson) {
    const std::string json = report::summary_json(fixture::summary(PeriodChoice::this_month));
    // Searching backwards from position 0 can match at the very start or not at all, so this is a
    // prefix test. The percentage is rounded: 94 of 108 is 87.04, written as 87.
    EXPECT_EQ(json.rfind("{\"game\":\"novari_53_emotion_recognition\",\"period\":{\"name\":\"this-month\",\"from\":"
                         "\"2025-03-01\",\"to\":\"2025-03-16\"},\"sessions\":{\"total\":3,\"completed\":1,\"stopped\":2},"
                         "\"answers\":{\"total\":108,\"correct\":94,\"percent_correct\":87},\"seconds_played\":1920,"
                         "\"per_session\":[",
                         0),
              0u)
        << json;
    // A count separate from the 108 answers in the opening totals; the two need not agree.
    expect_in(json, "\"answer_rows\":11,");
    expect_in(json, "\"rows_skipped\":0,\"people\":[{\"name\":\"김순자\",\"sessions\":{\"total\":1,\"completed\":0,"
                    "\"stopped\":1},\"answers\":{\"total\":7,\"correct\":6,\"percent_correct\":86},\"seconds_played\":400,");
    expect_in(json, "{\"started_at\":\"2025-03-03T10:00:00\",\"ended_at\":\"2025-03-03T10:06:40\",\"status\":\"stopped\","
                    "\"duration_seconds\":400,\"answers\":7,\"correct\":6,\"percent_correct\":86,\"highest_level\":2,"
                    "\"first_level\":1,\"last_level_finished\":1}");
    expect_in(json, "{\"mood\":\"sad\",\"label\":\"슬픔\",\"answers\":2,\"correct\":2,\"percent_correct\":100,"
                    "\"median_seconds\":3.3,");
    // 6 of 7 right, every question of three moods: P(>= 6) = (7 * 2 + 1) / 3^7
    // = 15/2187; Wilson's bounds from SciPy.
    expect_in(json, "\"last_played\":\"2025-03-03T10:00:00\",\"chance_percent\":33,\"ci95\":[48.7,97.4],"
                    "\"p_chance\":0.006859,\"per_level\":[{\"level\":1,"
                    "\"answers\":5,\"correct\":4,\"percent_correct\":80,\"before_answers\":5,\"before_correct\":3,"
                    "\"before_percent_correct\":60},{\"level\":2,\"answers\":2,\"correct\":2,\"percent_correct\":100,"
                    "\"before_answers\":1,\"before_correct\":0,\"before_percent_correct\":0}]");
    // Weeks run Monday to Sunday and are cut at the period's edge: 1 March 2025 is a Saturday, so
    // the first piece has two days. A week without answers gets null for its percentage, not 0.
    expect_in(json, "\"periods\":[{\"from\":\"2025-03-01\",\"to\":\"2025-03-02\",\"sessions\":0,\"completed\":0,"
                    "\"stopped\":0,\"answers\":0,\"correct\":0,\"percent_correct\":null},{\"from\":\"2025-03-03\",\"to\":"
                    "\"2025-03-09\",\"sessions\":1,\"completed\":0,\"stopped\":1,\"answers\":7,\"correct\":6,"
                    "\"percent_correct\":86},");
    // The 43 points fit the level-by-level differences weighted by this month's answers: level 1
    // rose by 20 over 5 answers and level 2 by 100 over 2, so (5 * 20 + 2 * 100) / 7 = 42.9. The
    // plain difference, 6 of 7 against 3 of 6, would be 36.
    expect_in(json, "\"change\":{\"from\":\"2025-03-01\",\"to\":\"2025-03-16\",\"before_from\":\"2025-02-01\","
                    "\"before_to\":\"2025-02-28\",\"answers\":7,\"before_answers\":6,\"percent_points\":43},"
                    "\"checkups\":[],\"checkup_change\":null,\"strength\":{\"happy\":100,");
    // The comma is part of the name and must not split it.
    expect_in(json, "{\"name\":\"박영자, 2층\",");
    // Figures with nothing to work from are null and lists are empty arrays; the keys stay in
    // place either way.
    expect_in(json, "\"change\":null,\"checkups\":[],\"checkup_change\":null,\"strength\":null,"
                    "\"strength_by_period\":[]}");
    expect_in(json, "{\"name\":\"손님\",\"sessions\":{\"total\":1,\"completed\":0,\"stopped\":1}");
    EXPECT_EQ(json.find("이영희"), std::string::npos);
    // The closing literal is exactly 20 characters long; if it changes, the number in substr has
    // to change with it.
    EXPECT_EQ(json.substr(json.size() - 20), "}],\"rows_waiting\":0}");
}

TEST(SummaryJson, ConfusionCountsAndTopConfusions) {
    const std::string json = report::summary_json(fixture::summary(PeriodChoice::all));
    // Rows are the mood shown and columns the mood chosen, both in the order of "moods": the fifth
    // row, worried, has its 3 under sad. The cells add up to the 17 answer rows, and the diagonal
    // to the 11 right ones. The top confusions are the cells off the diagonal, largest first.
    expect_in(json, "\"confusion\":{\"moods\":[\"happy\",\"sad\",\"angry\",\"surprised\",\"worried\",\"calm\"],"
                    "\"counts\":[[3,0,0,0,0,0],[0,2,0,0,2,0],[0,0,2,0,0,0],[0,0,0,1,1,0],[0,3,0,0,0,0],[0,0,0,0,0,3]]},"
                    "\"top_confusions\":[{\"shown\":\"worried\",\"chosen\":\"sad\",\"count\":3},{\"shown\":\"sad\","
                    "\"chosen\":\"worried\",\"count\":2},{\"shown\":\"surprised\",\"chosen\":\"worried\",\"count\":1}],"
                    "\"answer_rows\":17,");
    // For the whole range the bounds follow the logs, not the calendar: it ends on 7 March, while
    // this-month runs to the 16th. With empty logs both bounds are null, as the next test expects.
    expect_in(json, "\"period\":{\"name\":\"all\",\"from\":\"2025-02-10\",\"to\":\"2025-03-07\"}");
}

TEST(SummaryJson, NoLogsAtAll) {
    const std::string json = report::summary_json(fixture::summary(PeriodChoice::all, "", "", ""));
    expect_in(json, "\"period\":{\"name\":\"all\",\"from\":null,\"to\":null},\"sessions\":{\"total\":0,\"completed\":0,"
                    "\"stopped\":0}");
    expect_in(json, "\"last_played\":null,\"chance_percent\":null,\"ci95\":null,\"p_chance\":null,\"per_level\":[],\"periods\":[],\"change\":null,"
                    "\"rows_skipped\":0,\"people\":[],\"rows_waiting\":0}");
}

TEST(JsonString, CannotCloseTheScriptElement) {
    EXPECT_EQ(report::json_string("</script><!--&"), "\"\\u003c/script\\u003e\\u003c!--\\u0026\"");
    // Quote and backslash take the short escape; control characters, the newline among them, take
    // the four-digit form.
    EXPECT_EQ(report::json_string("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\u000a\\u0001\"");
    // The three bytes are U+2028, which older JavaScript treats as a line end inside a string
    // literal. The Hangul stays as plain UTF-8.
    EXPECT_EQ(report::json_string("슬픔 \xE2\x80\xA8"), "\"슬픔 \\u2028\"");
    // 0xFF cannot occur in UTF-8 and 0xC3 lacks its second byte; each is replaced by one U+FFFD,
    // so the output remains valid UTF-8.
    EXPECT_EQ(report::json_string("\xFF\xC3"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

}  // namespace

// Stands outside the unnamed namespace but can still use its names, which are visible throughout
// this source file.
TEST(SummaryJson, StatisticsOfTheTraining) {
    const std::string month = report::summary_json(fixture::summary(PeriodChoice::this_month));
    // 김순자's sad faces this month: 2 shown, 2 right, the word chosen 3 times: 2² / (2 * 3).
    expect_in(month, "{\"mood\":\"sad\",\"label\":\"슬픔\",\"answers\":2,\"correct\":2,\"percent_correct\":100,"
                     "\"median_seconds\":3.3,\"chosen\":3,\"hu\":0.667}");
    // One worried face was shown, so hu is 0.000 although the word was not chosen; null is for a
    // mood that was not shown.
    expect_in(month, "{\"mood\":\"worried\",\"label\":\"걱정\",\"answers\":1,\"correct\":0,\"percent_correct\":0,"
                     "\"median_seconds\":6.0,\"chosen\":0,\"hu\":0.000}");

    // Everyone over everything: 11 of 17; binom.sf(10, 17, 1/3).
    const std::string all = report::summary_json(fixture::summary(PeriodChoice::all));
    expect_in(all, "\"chance_percent\":33,\"ci95\":[41.3,82.7],\"p_chance\":0.008008,");
    // Sad: 4 shown, 2 right, chosen 5 times (3 worried faces): 2² / (4 * 5).
    expect_in(all, "\"chosen\":5,\"hu\":0.200}");
}

TEST(SummaryJson, ACheckupAndTheChange) {
    const report::LocalTime day{{2025, 3, 3}, 10, 0, 0};
    // Each answer is face number, mood shown, mood chosen and whether the person was in training.
    // Face 3 is angry taken for sad, so sad is chosen twice and its hu is 1² / (1 * 2) = 0.5. With
    // six options, two or more right of three by chance is (3 * 5 + 1) / 6^3 = 0.07407.
    const report::CheckupFigure checkup =
        report::checkup_figure(day, false, {{1, 0, 0, true}, {2, 1, 1, true}, {3, 2, 1, false}}, 6);
    formats::JsonWriter w(formats::SCRIPT_JSON);
    report::checkup_object(w, checkup, fixture::VOCABULARY);
    const std::string json = w.take();
    expect_in(json, "{\"started_at\":\"2025-03-03T10:00:00\",\"status\":\"stopped\",\"answers\":3,\"correct\":2,"
                    "\"percent\":67,\"ci95\":[20.8,93.9],\"p_chance\":0.07407,\"per_mood\":{\"happy\":{\"shown\":1,"
                    "\"hits\":1,\"chosen\":1,\"hit_rate\":1.000,\"hu\":1.000},\"sad\":{\"shown\":1,\"hits\":1,"
                    "\"chosen\":2,\"hit_rate\":1.000,\"hu\":0.500},\"angry\":{\"shown\":1,\"hits\":0,\"chosen\":0,"
                    "\"hit_rate\":0.000,\"hu\":0.000},\"surprised\":{\"shown\":0,\"hits\":0,\"chosen\":0,"
                    "\"hit_rate\":null,\"hu\":null},");
    expect_in(json, "\"trained_percent\":100,\"untrained_percent\":0}");

    // The face numbers repeat those of the first check-up because the change pairs answers by
    // number. Face 3 alone differs, now right.
    const report::CheckupFigure later = report::checkup_figure(
        {{2025, 4, 1}, 10, 0, 0}, true, {{1, 0, 0, true}, {2, 1, 1, true}, {3, 2, 2, false}}, 6);
    formats::JsonWriter c(formats::SCRIPT_JSON);
    report::checkup_change_object(c, *report::checkup_change(checkup, later));
    // One face gained of three: 33.3 points, Newcombe's interval from SciPy; 2 * 1/2 capped at 1.
    const std::string change = c.take();
    expect_in(change, "{\"faces\":3,\"first_correct\":2,\"latest_correct\":3,\"points\":33.3,\"ci95\":[-29.1,79.2],");
    expect_in(change, "\"p_mcnemar\":1}");
}

namespace {

// One resident over two weeks, the second week's rows first in the file: the
// staircases follow the order the answers were given. Week of 3 March:
// happy three right at full (90), sad wrong (100), angry three right (90).
// Week of 10 March: happy three right at 90 (80), angry wrong at 90 (100),
// and a check-up's answer, which moves nothing.
TEST(SummaryJson, EachResidentsStrengthPerMoodNowAndWeekByWeek) {
    // The logs are joined by ids: the resident's id leads from the name to the players log, and
    // the session id leads from there to the answers.
    const std::string residents = "player,added_at,last_played,continue_level,id\r\n"
                                  "김순자,2025-03-01T09:00:00,,0,aaaa0001\r\n";
    const std::string players = "started_at,player,session\r\n2025-03-03T10:00:00,aaaa0001,5e01\r\n"
                                "2025-03-10T10:00:00,aaaa0001,5e02\r\n";
    const std::string sessions = std::string(fixture::SESSION_HEADER) + "\r\n" +
        "novari_53_emotion_recognition,stopped,2025-03-03T10:00:00,2025-03-03T10:10:00,600,ko,1,7,1,0,0,7\r\n"
        "novari_53_emotion_recognition,stopped,2025-03-10T10:00:00,2025-03-10T10:10:00,600,ko,0,3,2,0,0,3\r\n";
    struct A {
        const char* session;
        int level, question;
        const char* mood;
        bool right;
        int strength;
        const char* mode = "training";
    };
    // The check-up row would show if it were counted: angry in the second week would then have two
    // answers instead of one.
    const std::vector<A> rows{
        {"5e02", 1, 1, "happy", true, 90}, {"5e02", 1, 2, "happy", true, 90}, {"5e02", 1, 3, "happy", true, 90},
        {"5e02", 1, 4, "angry", false, 90}, {"5e02", 1, 5, "angry", false, 50, "checkup"},
        {"5e01", 1, 1, "happy", true, 100}, {"5e01", 1, 2, "sad", false, 100}, {"5e01", 1, 3, "calm", true, 0},
        {"5e01", 1, 4, "angry", true, 100}, {"5e01", 1, 5, "happy", true, 100}, {"5e01", 2, 1, "happy", true, 100},
        {"5e01", 2, 2, "angry", true, 100}, {"5e01", 2, 3, "angry", true, 100},
    };
    std::string answers = logs::answer_log_header() + "\r\n";
    for (const A& a : rows) {
        const std::string day = std::string(a.session) == "5e01" ? "2025-03-03" : "2025-03-10";
        const std::string wrong = std::string(a.mood) == "sad" ? "happy" : "sad";
        // The answer time is built from level and question, so it rises in the order of play:
        // level 1 question 5 is 10:01:05 and level 2 question 1 is 10:02:01. Both must stay below
        // 10 to give a valid time.
        answers += "novari_53_emotion_recognition," + day + "T10:00:00," + day + "T10:0" + std::to_string(a.level) +
                   ":0" + std::to_string(a.question) + "," + std::to_string(a.level) + "," +
                   std::to_string(a.question) + ",woman," + a.mood + ",happy;sad;angry;calm," +
                   (a.right ? a.mood : wrong) + "," + (a.right ? "1" : "0") + ",2.0,aaaa0001," + a.session + "," +
                   std::to_string(a.strength) + "," + a.mode + "\r\n";
    }
    // A fixed date in place of the clock keeps the period the same on whatever day the test runs.
    report::Tally tally(fixture::VOCABULARY, report::resolve_period(PeriodChoice::this_month, fixture::TODAY));
    // All four are strings, so their order has to be kept by hand. The tally must be filled before
    // summarize reads it.
    report::read_logs({players, sessions, answers, residents}, tally);
    const report::Summary s = report::summarize(tally);
    const std::string json = report::summary_json(s);
    // No answers gives null and avoids dividing by zero. The integer division cuts off fractions,
    // which does no harm for the counts used here, 3 of 3 and 0 of 1.
    const auto count = [](int answered, int right) {
        return "{\"answers\":" + std::to_string(answered) + ",\"correct\":" + std::to_string(right) +
               ",\"percent_correct\":" + (answered ? std::to_string(100 * right / answered) : "null") + "}";
    };
    // Each period holds the strengths as they stood at its end, so sad keeps its 100 through a
    // week without answers. Calm was answered too but has no strength entry.
    expect_in(json, "\"strength\":{\"happy\":80,\"sad\":100,\"angry\":100,\"surprised\":100,\"worried\":100},"
                    "\"strength_by_period\":[{\"from\":\"2025-03-03\",\"by\":\"week\",\"strength\":{\"happy\":90,"
                    "\"sad\":100,\"angry\":90,\"surprised\":100,\"worried\":100},\"answers\":{\"happy\":" +
                        count(3, 3) + ",\"sad\":" + count(1, 0) + ",\"angry\":" + count(3, 3) + ",\"surprised\":" +
                        count(0, 0) + ",\"worried\":" + count(0, 0) +
                        "}},{\"from\":\"2025-03-10\",\"by\":\"week\",\"strength\":{\"happy\":80,\"sad\":100,"
                        "\"angry\":100,\"surprised\":100,\"worried\":100},\"answers\":{\"happy\":" +
                        count(3, 3) + ",\"sad\":" + count(0, 0) + ",\"angry\":" + count(1, 0) + ",\"surprised\":" +
                        count(0, 0) + ",\"worried\":" + count(0, 0) + "}}]");
    const std::string html = report::report_html(s, {report::parse_local_time("2025-03-16T09:30:00"), ""});
    expect_in(html, "<h3>이만큼 옅은 표정까지 알아보십니다</h3>");
    // Happy was right 6 times out of 6 over the month, yet the row shows 3/3, which matches a
    // single week's count, beside the present strength of 80.
    expect_in(html, "<tr><th>기쁨</th><td>80%</td><td>100% (3/3)</td></tr>");
    expect_in(html, "선이 내려갈수록 더 옅은 표정까지 알아보십니다");
}

}  // namespace
