#include "report/report_html.h"

#include <gtest/gtest.h>

#include "fixture_logs.h"
#include "report/summary_json.h"

namespace {

std::size_t count_of(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string fixture_page(const std::string& sessions, const std::string& answers, report::PageFacts facts = {}) {
    const auto summary = report::summarize(report::read_logs(sessions, answers, fixture::VOCABULARY), fixture::VOCABULARY);
    return report::report_html(summary, facts);
}

TEST(ReportHtml, ShowsTheFiguresInKoreanWithThemAlsoAsJson) {
    const report::Summary summary =
        report::summarize(report::read_logs(fixture::SESSIONS, fixture::ANSWERS, fixture::VOCABULARY), fixture::VOCABULARY);
    const std::string html = report::report_html(summary, {"2025-03-16 09:30", ""});
    EXPECT_EQ(html.rfind("<!doctype html>", 0), 0u);
    EXPECT_NE(html.find("<html lang=\"ko\">"), std::string::npos);
    EXPECT_NE(html.find("만든 때: 2025-03-16 09:30"), std::string::npos);
    EXPECT_NE(html.find(">63%<"), std::string::npos);
    EXPECT_NE(html.find("19분 22초"), std::string::npos);
    EXPECT_NE(html.find("가장 많이 헷갈린 것은 ‘슬픔’ 얼굴을 ‘걱정’으로 고른 것(2번)입니다. 그다음은 ‘화남’ 얼굴을 "
                        "‘슬픔’으로 고른 것(1번)입니다."),
              std::string::npos);
    EXPECT_NE(html.find("@page{size:A4"), std::string::npos);
    EXPECT_EQ(count_of(html, "<svg"), 3u);  // share per session, per mood, time per mood
    EXPECT_NE(html.find("<td>2025-03-14 10:02</td><td>끝까지 함</td><td>67% (4/6)</td><td>3단계</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<script type=\"application/json\" id=\"ondari-summary\">" + report::summary_json(summary) +
                        "</script>"),
              std::string::npos);
}

TEST(ReportHtml, NothingRunsAndNothingIsFetched) {
    const std::string html = fixture_page(fixture::SESSIONS, fixture::ANSWERS);
    EXPECT_EQ(count_of(html, "<script"), 1u);
    EXPECT_EQ(count_of(html, "</script>"), 1u);
    EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
    for (const char* absent : {"http:", "https:", "src=", "href=", "@import", "url(", "onload="}) {
        EXPECT_EQ(html.find(absent), std::string::npos) << absent;
    }
}

TEST(ReportHtml, TextFromOutsideIsEscaped) {
    const std::string evil = "</script><script>alert(1)</script><img src=x onerror=alert(2)>";
    const std::string html = fixture_page(fixture::SESSIONS, fixture::ANSWERS, {"<b>now</b>", evil});
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(count_of(html, "<script"), 1u);
    EXPECT_NE(html.find("&lt;/script&gt;&lt;script&gt;alert(1)"), std::string::npos);
}

TEST(ReportHtml, NoLogsYetSaysSoInsteadOfEmptyCharts) {
    const std::string html = fixture_page("", "");
    EXPECT_NE(html.find("아직 기록이 없습니다"), std::string::npos);
    EXPECT_EQ(html.find("<svg"), std::string::npos);
    EXPECT_EQ(html.find("<table"), std::string::npos);
    EXPECT_NE(html.find("\"sessions\":{\"total\":0,\"completed\":0,\"stopped\":0}"), std::string::npos);
}

TEST(ReportHtml, SessionsWithoutAnswerRowsShowNoMoodCharts) {
    const std::string html = fixture_page(fixture::SESSIONS, "");
    EXPECT_NE(html.find("문항별 답 기록이 아직 없습니다"), std::string::npos);
    EXPECT_EQ(count_of(html, "<svg"), 1u);
    EXPECT_NE(html.find("<td>—</td>"), std::string::npos);
}

TEST(ReportHtml, SkippedRowsAreCountedOnThePage) {
    const std::string html = fixture_page(fixture::SESSIONS + "oops\r\nnovari_53", fixture::ANSWERS);
    EXPECT_NE(html.find("읽지 못한 줄이 2줄 있어 빼고 계산했습니다 (2 rows could not be read)."), std::string::npos);
    EXPECT_NE(html.find("\"rows_skipped\":2,"), std::string::npos);
}

// Rows the game holds but could not store yet (another program has the log
// open): the page says how many.
TEST(ReportHtml, RowsNotStoredYetAreSaidOnThePage) {
    report::Summary summary =
        report::summarize(report::read_logs(fixture::SESSIONS, fixture::ANSWERS, fixture::VOCABULARY), fixture::VOCABULARY);
    EXPECT_EQ(report::report_html(summary, {}).find("아직 기록 파일에 저장되지 않았습니다"), std::string::npos);
    summary.rows_waiting = 2;
    const std::string html = report::report_html(summary, {});
    EXPECT_NE(html.find("기록 2개가 아직 기록 파일에 저장되지 않았습니다. 게임이 곧 저장합니다"), std::string::npos);
    EXPECT_NE(html.find("\"rows_waiting\":2}"), std::string::npos);
}

TEST(ReportHtml, ParticleFollowsTheLastSyllable) {
    // 바다 ends in a vowel and 물 in ㄹ: both take 로; 걱정 takes 으로.
    const report::Vocabulary sea{"g", {{"a", "걱정"}, {"b", "바다"}, {"c", "물"}}};
    const std::string answers = fixture::crlf({"g,2025-03-13T09:00:00,2025-03-13T09:00:05,1,1,p,a,a;b,b,0,2.0",
                                               "g,2025-03-13T09:00:00,2025-03-13T09:00:05,1,2,p,b,c;b,c,0,2.0",
                                               "g,2025-03-13T09:00:00,2025-03-13T09:00:05,1,3,p,b,c;b,c,0,2.0",
                                               "g,2025-03-13T09:00:00,2025-03-13T09:00:05,1,4,p,c,a;c,a,0,2.0"});
    const std::string html = report::report_html(report::summarize(report::read_logs("", answers, sea), sea), {});
    EXPECT_NE(html.find("‘바다’ 얼굴을 ‘물’로 고른 것(2번)입니다. 그다음은 ‘걱정’ 얼굴을 ‘바다’로 고른 것(1번), "
                        "‘물’ 얼굴을 ‘걱정’으로 고른 것(1번)입니다."),
              std::string::npos);
}

TEST(DurationText, HoursMinutesSeconds) {
    EXPECT_EQ(report::duration_text(0), "0초");
    EXPECT_EQ(report::duration_text(59), "59초");
    EXPECT_EQ(report::duration_text(1162), "19분 22초");
    EXPECT_EQ(report::duration_text(3 * 3600 + 5 * 60 + 9), "3시간 5분");
    EXPECT_EQ(report::duration_text(-5), "0초");
}

}  // namespace
