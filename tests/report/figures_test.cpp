#include "report/figures.h"

#include <gtest/gtest.h>

#include "fixture_logs.h"
#include "report/summary_json.h"

namespace {

report::Summary fixture_summary() {
    return report::summarize(report::read_logs(fixture::SESSIONS, fixture::ANSWERS, fixture::VOCABULARY),
                             fixture::VOCABULARY);
}

TEST(Percent, WholePercentHalvesUp) {
    EXPECT_EQ(report::percent(5, 8), 63);  // 62.5
    EXPECT_EQ(report::percent(1, 3), 33);
    EXPECT_EQ(report::percent(2, 3), 67);
    EXPECT_EQ(report::percent(0, 4), 0);
    EXPECT_EQ(report::percent(4, 4), 100);
    EXPECT_EQ(report::percent(0, 0), std::nullopt);
}

TEST(MedianTenths, MiddleValueOrMeanOfTheTwoMiddleOnes) {
    EXPECT_EQ(report::median_tenths({}), std::nullopt);
    EXPECT_EQ(report::median_tenths({45}), 45);
    EXPECT_EQ(report::median_tenths({60, 20, 50}), 50);
    EXPECT_EQ(report::median_tenths({60, 20, 50, 30}), 40);
    EXPECT_EQ(report::median_tenths({25, 30}), 28);  // 2.75 s shown as 2.8
}

TEST(Summarize, FixtureFiguresWorkedOutByHand) {
    const report::Summary s = fixture_summary();
    EXPECT_EQ(s.sessions, 3);
    EXPECT_EQ(s.completed, 1);
    EXPECT_EQ(s.stopped, 2);
    EXPECT_EQ(s.answers, 8);
    EXPECT_EQ(s.correct, 5);
    EXPECT_EQ(s.seconds_played, 1162);
    EXPECT_EQ(s.answer_rows, 9);

    // Oldest first, whatever the file's order; the last one has no answer rows.
    ASSERT_EQ(s.per_session.size(), 3u);
    EXPECT_EQ(s.per_session[0].started_at, "2025-03-13T09:00:00");
    EXPECT_EQ(s.per_session[0].highest_level, 1);
    EXPECT_EQ(s.per_session[1].started_at, "2025-03-14T10:02:05");
    EXPECT_EQ(s.per_session[1].highest_level, 3);
    EXPECT_EQ(s.per_session[2].highest_level, std::nullopt);

    // happy, sad, angry, surprised, worried, calm
    const std::vector<long long> shown{1, 4, 2, 1, 0, 1};
    const std::vector<long long> right{1, 2, 1, 1, 0, 1};
    const std::vector<std::optional<int>> medians{15, 40, 35, 123, std::nullopt, 10};
    for (std::size_t m = 0; m < 6; ++m) {
        EXPECT_EQ(s.per_mood[m].answers, shown[m]) << m;
        EXPECT_EQ(s.per_mood[m].correct, right[m]) << m;
        EXPECT_EQ(s.per_mood[m].median_tenths, medians[m]) << m;
    }

    EXPECT_EQ(s.confusion[1][4], 2);  // sad taken for worried
    EXPECT_EQ(s.confusion[2][1], 1);  // angry taken for sad
    EXPECT_EQ(s.confusion[1][1], 2);
    ASSERT_EQ(s.top_confusions.size(), 2u);
    EXPECT_EQ(s.top_confusions[0].shown, 1u);
    EXPECT_EQ(s.top_confusions[0].chosen, 4u);
    EXPECT_EQ(s.top_confusions[0].count, 2);
    EXPECT_EQ(s.top_confusions[1].shown, 2u);
}

TEST(Summarize, JsonCarriesTheSameFigures) {
    const std::string json = report::summary_json(fixture_summary());
    EXPECT_EQ(json.rfind("{\"game\":\"novari_53_emotion_recognition\",\"sessions\":{\"total\":3,\"completed\":1,\"stopped\":2},"
              "\"answers\":{\"total\":8,\"correct\":5,\"percent_correct\":63},\"seconds_played\":1162,\"per_session\":[",
                         0),
              0u);
    EXPECT_NE(json.find("{\"started_at\":\"2025-03-15T11:00:00\",\"ended_at\":\"2025-03-15T11:00:10\",\"status\":\"stopped\","
                        "\"duration_seconds\":10,\"answers\":0,\"correct\":0,\"percent_correct\":null,\"highest_level\":null}"),
              std::string::npos);
    EXPECT_NE(json.find("{\"mood\":\"angry\",\"label\":\"화남\",\"answers\":2,\"correct\":1,\"percent_correct\":50,"
                        "\"median_seconds\":3.5}"),
              std::string::npos);
    EXPECT_NE(json.find("\"median_seconds\":12.3}"), std::string::npos);
    EXPECT_NE(json.find("\"counts\":[[1,0,0,0,0,0],[0,2,0,0,2,0],[0,1,1,0,0,0],[0,0,0,1,0,0],[0,0,0,0,0,0],[0,0,0,0,0,1]]"),
              std::string::npos);
    EXPECT_NE(json.find("\"top_confusions\":[{\"shown\":\"sad\",\"chosen\":\"worried\",\"count\":2},"
                        "{\"shown\":\"angry\",\"chosen\":\"sad\",\"count\":1}],\"answer_rows\":9,\"rows_skipped\":0,"
                        "\"rows_waiting\":0}"),
              std::string::npos);
}

TEST(JsonString, CannotCloseTheScriptElement) {
    EXPECT_EQ(report::json_string("</script><!--&"), "\"\\u003c/script\\u003e\\u003c!--\\u0026\"");
    EXPECT_EQ(report::json_string("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\u000a\\u0001\"");
    EXPECT_EQ(report::json_string("슬픔 \xE2\x80\xA8"), "\"슬픔 \\u2028\"");
    EXPECT_EQ(report::json_string("\xFF\xC3"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

}  // namespace
