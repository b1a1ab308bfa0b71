/*
 * Checks the finished report page as one string of HTML: exact pieces of markup and Korean text
 * must be there, elements are counted, and other pieces must be absent. Logs go through
 * fixture::summary into report_html, with FACTS giving a fixed time of making; some cases change
 * the logs or the Summary on the way. The expected figures follow from the fixture's rows, so a
 * change to those rows changes numbers here too. The KoreanText cases at the end call the wording
 * functions directly, without a page.
 */
#include "report/report_html.h"

#include <gtest/gtest.h>

#include <regex>

#include "fixture_logs.h"
#include "report/person_section.h"
#include "report/summary_json.h"

namespace {

using report::PeriodChoice;

// The search goes on one byte after each hit, not after its end, so overlapping hits would count
// separately.
std::size_t count_of(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A fixed time keeps the page the same on every run; it is printed as 2025년 3월 16일 9:30, without a
// zero before the hour. The second field is the place of the log files that the page names.
const report::PageFacts FACTS{report::parse_local_time("2025-03-16T09:30:00"), ""};

std::string page(PeriodChoice period, const report::PageFacts& facts = FACTS) {
    return report::report_html(fixture::summary(period), facts);
}

// What a reader sees: the text between the tags, without the style and the
// figures' script.
std::string visible_text(std::string html) {
    // The opening tag is matched without its closing bracket, so that attributes may follow. Each
    // such element must have its end tag, because the length to erase is measured up to it.
    for (const char* element : {"style", "script"}) {
        const std::string open = std::string("<") + element, close = std::string("</") + element + ">";
        for (std::size_t at; (at = html.find(open)) != std::string::npos;) {
            html.erase(at, html.find(close, at) + close.size() - at);
        }
    }
    // A space takes the place of each tag, so words of neighbouring cells don't run together.
    // Attributes go with the tags, so labels such as aria-label aren't part of the result.
    return std::regex_replace(html, std::regex("<[^>]*>"), " ");
}

TEST(ReportHtml, OneLinePerPersonThenEachPersonsSection) {
    const std::string html = page(PeriodChoice::this_month);
    EXPECT_EQ(html.rfind("<!doctype html>", 0), 0u);
    EXPECT_NE(html.find("<html lang=\"ko\">"), std::string::npos);
    EXPECT_NE(html.find("기간: 이번 달 (2025년 3월 1일 ~ 16일)<br>만든 때: 2025년 3월 16일 9:30"), std::string::npos);
    // The 86% is 6 of 7. For the change, March's levels are weighed by their own rows: level 1
    // went from 3/5 to 4/5 over 5 rows and level 2 from 0/1 to 2/2 over 2 rows, so (5 * 20 + 2 *
    // 100) / 7 gives 43 points, where the plain rates of 50% and 86% would give 36.
    EXPECT_NE(html.find("<tr><td><a href=\"#person-1\">김순자</a></td><td>1번<br><span class=\"note\">끝까지 0번</span>"
                        "</td><td>7개</td><td>86%</td><td>2025년 3월 3일</td><td>43%포인트 올라감</td></tr>"),
              std::string::npos);
    // Guests come last on the page, although the tally keeps them first.
    EXPECT_NE(html.find("<a href=\"#person-3\">손님</a>"), std::string::npos);
    // 7, 100 and 1 answers make 108, of which 6 + 87 + 1 = 94 are right, or 87%. The guest's
    // answer of 7 March is left out because it has no session row yet.
    EXPECT_NE(html.find("<tr class=\"total\"><th>모두 합쳐</th><td>3번</td><td>108개</td><td>87%</td>"), std::string::npos);
    EXPECT_EQ(count_of(html, "<section class=\"person\""), 3u);
    EXPECT_NE(html.find("<section class=\"person\" id=\"person-2\"><h2>박영자, 2층</h2>"), std::string::npos);
    EXPECT_NE(html.find("같은 단계끼리 견주면, 2025년 3월은 2월보다 맞힌 비율이 43%포인트 높습니다."), std::string::npos);
    // Each fixture question offers three moods, so guessing is right one time in three.
    EXPECT_NE(html.find("짐작으로만 골라도 약 33%는 맞습니다."), std::string::npos);
    EXPECT_NE(html.find("‘걱정’ 얼굴을 보고 ‘슬픔’을 고른 때가 1번으로 가장 많았습니다."), std::string::npos);
    // The seven answers are all five questions of level 1 and two of level 2, so level 1 is the
    // last one finished.
    EXPECT_NE(html.find("<td>2025년 3월 3일 10:00</td><td>중간에 멈춤</td><td>1단계까지</td><td>86% (6/7)</td>"),
              std::string::npos);
    // Each person's page ends with the notes box and the sentence the
    // printout must carry; the overview ends with the sentence too.
    EXPECT_EQ(count_of(html, "<div class=\"notes-box print-only\">"), 3u);
    EXPECT_EQ(count_of(html, std::string(report::NOT_A_DIAGNOSIS)), 4u);
    // The summary is made a second time here, so its JSON must come out the same for the same
    // logs, byte for byte.
    EXPECT_NE(html.find("<script type=\"application/json\" id=\"ondari-summary\">" +
                        report::summary_json(fixture::summary(PeriodChoice::this_month)) + "</script>"),
              std::string::npos);
}

TEST(ReportHtml, ChartsCarryTheGuessingLine) {
    const std::string html = page(PeriodChoice::this_month);
    // Per person: weeks, levels, moods, the moods' unbiased hit rates and answer times;
    // per resident the strengths' course.
    EXPECT_EQ(count_of(html, "<svg"), 17u);
    EXPECT_NE(html.find("aria-label=\"주마다 맞힌 비율\""), std::string::npos);
    EXPECT_NE(html.find(">3.3</text>"), std::string::npos);
    EXPECT_NE(html.find("class=\"axis year\">2025</text>"), std::string::npos) << "weeks are labelled with their year";
    EXPECT_GE(count_of(html, ">짐작 33%</text>"), 6u);  // the weeks and the moods of each person
    EXPECT_NE(html.find("<span><i class=\"key mark\"></i>지난 달</span>"), std::string::npos);
}

TEST(ReportHtml, PrintsOnA4WithEachPersonOnAPageOfTheirOwn) {
    const std::string html = page(PeriodChoice::all);
    // Searched as exact text, so spaces added to the stylesheet would fail this. The print-only
    // rule must appear twice, once hiding on the screen and once showing on paper.
    for (const char* rule : {"@page{size:A4 portrait", "section.person{break-before:page", ".screen-only{display:none}",
                             ".print-only{display:block}", ".print-only{display:none}"}) {
        EXPECT_NE(html.find(rule), std::string::npos) << rule;
    }
    // The whole period runs from the first to the last day with a record, not up to the day of the
    // report. Its end, 7 March, comes from an answer row alone.
    EXPECT_NE(html.find("기간: 전체 기간 (2025년 2월 10일 ~ 3월 7일)"), std::string::npos);
    EXPECT_NE(html.find("변화는 마지막으로 하신 달을 그 앞 달과 견준 것입니다."), std::string::npos);
}

// The only session is from January, so the person is known but has nothing in March.
TEST(ReportHtml, APeriodWithoutPlayListsEveryoneWithoutSections) {
    const std::string html = report::report_html(
        fixture::summary(PeriodChoice::this_month, fixture::crlf({fixture::PLAYERS_HEADER, "2025-01-03T10:00:00,김순자"}),
                         fixture::crlf({fixture::SESSION_HEADER,
                                        "novari_53_emotion_recognition,stopped,2025-01-03T10:00:00,2025-01-03T10:06:40,"
                                        "400,ko,0,6,1,0,0,6"}),
                         ""),
        FACTS);
    // The name is plain text here, since there is no section for a link to lead to.
    EXPECT_NE(html.find("<tr><td>김순자</td><td class=\"quiet\" colspan=\"3\">이 기간에는 하지 않으셨습니다</td>"),
              std::string::npos);
    EXPECT_NE(html.find("이 기간에는 기록이 없습니다. 다른 기간을 골라 보세요."), std::string::npos);
    EXPECT_EQ(html.find("<section class=\"person\""), std::string::npos);
}

TEST(ReportHtml, NothingRunsAndNothingIsFetched) {
    const std::string html = page(PeriodChoice::all);
    // The one script element is the block of JSON figures, whose type browsers don't run.
    EXPECT_EQ(count_of(html, "<script"), 1u);
    EXPECT_EQ(count_of(html, "</script>"), 1u);
    EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
    // These must be absent from the whole page, text and figures included, so even a namespace
    // address on a chart would fail.
    for (const char* absent : {"http:", "https:", "src=", "@import", "url(", "onload="}) {
        EXPECT_EQ(html.find(absent), std::string::npos) << absent;
    }
    // Links go only to the page's own sections.
    EXPECT_EQ(count_of(html, "href="), count_of(html, "href=\"#person-"));
}

TEST(ReportHtml, TextFromOutsideIsEscaped) {
    // Closes a script element first, since the same text could otherwise end the block of figures
    // early and turn the rest into markup.
    const std::string evil = "</script><script>alert(1)</script><img src=x onerror=alert(2)>";
    // A name as long as a name may be.
    const std::string evil_name = "</script><img src=x onerror=1>";
    const std::string players = fixture::crlf({fixture::PLAYERS_HEADER, "2025-03-03T10:00:00," + evil_name});
    // The name belongs to the start of a session in the fixture, so that person gets a section and
    // the name appears in its heading as well as in the figures.
    const std::string html = report::report_html(
        fixture::summary(PeriodChoice::all, players, fixture::SESSIONS, ""),
        {report::parse_local_time("2025-03-16T09:30:00"), evil});
    // Looks through the JSON block too, where the name must not appear with a bare bracket either.
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_EQ(count_of(html, "<script"), 1u);
    EXPECT_NE(html.find("<h2>&lt;/script&gt;&lt;img src=x onerror=1&gt;</h2>"), std::string::npos);
    EXPECT_NE(html.find("기록 파일이 있는 곳: &lt;/script&gt;"), std::string::npos);
}

TEST(ReportHtml, TheKoreanPageHasNoEnglish) {
    // Skipped rows included; the names of the fixture are all Korean.
    const std::string html = report::report_html(
        fixture::summary(PeriodChoice::this_month, fixture::PLAYERS, fixture::SESSIONS + "oops\r\n", fixture::ANSWERS),
        FACTS);
    EXPECT_NE(html.find("읽지 못한 줄이 1줄 있어 빼고 계산했습니다."), std::string::npos);
    const std::string text = visible_text(html);
    // The match points into text, so text has to be a named string that outlives it.
    std::smatch latin;
    EXPECT_FALSE(std::regex_search(text, latin, std::regex("[A-Za-z]+"))) << "\"" << latin.str() << "\" in the page";
}

// With all three logs empty there is nobody to list, so the page has a sentence in place of both
// tables and charts.
TEST(ReportHtml, NoLogsYetSaysSoInsteadOfEmptyCharts) {
    const std::string html = report::report_html(fixture::summary(PeriodChoice::all, "", "", ""), FACTS);
    EXPECT_NE(html.find("아직 기록이 없습니다"), std::string::npos);
    EXPECT_EQ(html.find("<svg"), std::string::npos);
    EXPECT_EQ(html.find("<table"), std::string::npos);
}

// Session rows alone give counts and rates, but moods are known only from answer rows, so those
// charts give way to a sentence and a missing figure to a dash.
TEST(ReportHtml, SessionsWithoutAnswerRowsShowNoMoodCharts) {
    const std::string html =
        report::report_html(fixture::summary(PeriodChoice::all, fixture::PLAYERS, fixture::SESSIONS, ""), FACTS);
    EXPECT_NE(html.find("문항별 답 기록이 아직 없습니다"), std::string::npos);
    EXPECT_EQ(html.find("마음별 맞힌 비율"), std::string::npos);
    EXPECT_NE(html.find("<td>—</td>"), std::string::npos);
}

// Rows the game holds but could not store yet (another program has the log
// open): the page says how many, in its words and its figures.
TEST(ReportHtml, RowsNotStoredYetAreSaidOnThePage) {
    report::Summary summary = fixture::summary(PeriodChoice::this_month);
    // A summary made from logs alone has no rows waiting, and the page must then be silent about
    // it.
    EXPECT_EQ(report::report_html(summary, FACTS).find("아직 기록 파일에 저장되지 않았습니다"), std::string::npos);
    summary.rows_waiting = 2;
    const std::string html = report::report_html(summary, FACTS);
    EXPECT_NE(html.find("기록 2개가 아직 기록 파일에 저장되지 않았습니다. 게임이 곧 저장합니다."), std::string::npos);
    // The closing brace in the searched text also fixes this as the last entry of its object.
    EXPECT_NE(html.find("\"rows_waiting\":2}"), std::string::npos);
}

// Ties at the top are said together; every count has its separators; every
// person whose change cannot be given is told why.
TEST(ReportHtml, TiesThousandsAndEveryMissingChangeSaid) {
    report::Summary s = fixture::summary(PeriodChoice::all);
    // A reference into s, so the changes below reach the page made from s.
    report::PersonFigures& first = s.people[0];
    // Each entry is the mood shown, the mood chosen and the count, the moods as places in the
    // fixture's vocabulary counted from 0: {4, 1, 2} is 걱정 taken for 슬픔 twice. Two entries tie at
    // 2 and the third follows with 1.
    first.top_confusions = {{4, 1, 2}, {3, 4, 2}, {1, 4, 1}};
    first.answers = 144574;
    const std::string html = report::report_html(s, FACTS);
    EXPECT_NE(html.find("‘걱정’ 얼굴을 보고 ‘슬픔’을 고른 때와 ‘놀람’ 얼굴을 보고 ‘걱정’을 고른 때가 똑같이 2번으로 가장 "
                        "많았습니다. 그다음은 ‘슬픔’ 얼굴을 보고 ‘걱정’을 고른 때(1번)입니다."),
              std::string::npos);
    EXPECT_NE(html.find("<td>144,574개</td>"), std::string::npos);
    first.top_confusions = {{4, 1, 3}, {3, 4, 3}, {1, 4, 3}};
    // With three equal counts the first two are joined by a comma and the last by 와. The closing
    // tag in the searched text proves that no sentence about a next one follows.
    EXPECT_NE(report::report_html(s, FACTS).find("고른 때, ‘놀람’ 얼굴을 보고 ‘걱정’을 고른 때와 ‘슬픔’ 얼굴을 보고 ‘걱정’을 "
                                                 "고른 때가 똑같이 3번으로 가장 많았습니다.</p>"),
              std::string::npos);
    for (const PeriodChoice period : {PeriodChoice::this_month, PeriodChoice::last_month, PeriodChoice::all}) {
        const std::string page_text = page(period);
        // Each section must have exactly one of the two sentences, the comparison or the reason
        // for its absence; the sum would be off if a person had neither or both.
        EXPECT_EQ(count_of(page_text, "같은 단계끼리 견주면") + count_of(page_text, "변화를 견주지 못했습니다"),
                  count_of(page_text, "<section class=\"person\""))
            << report::period_name(period);
        EXPECT_EQ(page_text.find("—</td></tr></tbody></table><p class=\"note\">변화는"), std::string::npos);
    }
    // 박영자 and the guests have records in March only, so there is no month before it to compare
    // with.
    EXPECT_NE(page(PeriodChoice::all).find("마지막으로 하신 달의 바로 앞 달에는 같은 단계의 답 기록이 없어"),
              std::string::npos);
}

// Landmarks for a screen reader: the title in a header, everything else in main.
TEST(ReportHtml, HeaderAndMainHoldThePage) {
    // The second page has no logs at all, so the landmarks must not depend on there being anyone
    // to report on.
    for (const std::string& html : {page(PeriodChoice::all), report::report_html(fixture::summary(PeriodChoice::all, "", "", ""), FACTS)}) {
        EXPECT_EQ(count_of(html, "<main>"), 1u);
        EXPECT_LT(html.find("<header><h1>"), html.find("</header><main>"));
        EXPECT_LT(html.find("</main>"), html.find("<script"));
        // The script begins right where main ends, so no text can stand between them outside a
        // landmark.
        EXPECT_EQ(html.find("</main>") + std::string("</main>").size(), html.find("<script"));
    }
}

TEST(KoreanText, ParticlesFollowTheLastSyllable) {
    // 바다 ends in a vowel, 물 in ㄹ, 걱정 in ㅇ.
    struct Case {
        const char* word;
        const char* object;
        const char* topic;
        const char* with;
    };
    // Only the last syllable decides: 3월 goes like 물 because 월 also ends in a consonant, whatever
    // the digit before it. A-07 doesn't end in a Korean syllable, so both forms are written out.
    for (const Case& c : {Case{"바다", "를", "는", "와"}, Case{"물", "을", "은", "과"}, Case{"걱정", "을", "은", "과"},
                          Case{"3월", "을", "은", "과"}, Case{"A-07", "을(를)", "은(는)", "과(와)"}}) {
        EXPECT_EQ(report::object_particle(c.word), c.object) << c.word;
        EXPECT_EQ(report::topic_particle(c.word), c.topic) << c.word;
        EXPECT_EQ(report::with_particle(c.word), c.with) << c.word;
    }
}

TEST(KoreanText, DatesDurationsAndChanges) {
    EXPECT_EQ(report::duration_text(0), "0초");
    // 1162 is 19 * 60 + 22. From one hour on, as in the next case, the seconds are dropped.
    EXPECT_EQ(report::duration_text(1162), "19분 22초");
    EXPECT_EQ(report::duration_text(3 * 3600 + 5 * 60 + 9), "3시간 5분");
    // The log reader keeps negative durations from a clock set back, so the text must have an
    // answer for them.
    EXPECT_EQ(report::duration_text(-5), "0초");
    // The end of a range leaves out what it shares with the start: year and month here, the year
    // alone in the next case, nothing across a new year, and the whole end for a single day.
    EXPECT_EQ(report::range_text({{2025, 3, 1}, {2025, 3, 16}}), "2025년 3월 1일 ~ 16일");
    EXPECT_EQ(report::range_text({{2025, 2, 27}, {2025, 3, 5}}), "2025년 2월 27일 ~ 3월 5일");
    EXPECT_EQ(report::range_text({{2024, 12, 30}, {2025, 1, 5}}), "2024년 12월 30일 ~ 2025년 1월 5일");
    EXPECT_EQ(report::range_text({{2025, 3, 7}, {2025, 3, 7}}), "2025년 3월 7일");
    EXPECT_EQ(report::change_words(5), "5%포인트 올라감");
    EXPECT_EQ(report::change_words(-3), "3%포인트 내려감");
    EXPECT_EQ(report::change_words(0), "같음");
    // The last value is the change in points; its sign chooses the word and only its size is
    // printed. The earlier month shows its year because it is not the same as the later one's.
    EXPECT_EQ(report::change_sentence({{{2025, 1, 1}, {2025, 1, 31}}, {{2024, 12, 1}, {2024, 12, 31}}, 10, 10, -4}),
              "같은 단계끼리 견주면, 2025년 1월은 2024년 12월보다 맞힌 비율이 4%포인트 낮습니다.");
    // 보다 does not go with 같다: "…과/와 같습니다".
    EXPECT_EQ(report::change_sentence({{{2025, 1, 1}, {2025, 1, 31}}, {{2024, 12, 1}, {2024, 12, 31}}, 10, 10, 0}),
              "같은 단계끼리 견주면, 2025년 1월은 2024년 12월과 맞힌 비율이 같습니다.");
    EXPECT_EQ(report::change_sentence({{{2025, 3, 1}, {2025, 3, 31}}, {{2025, 2, 1}, {2025, 2, 28}}, 10, 10, 0}),
              "같은 단계끼리 견주면, 2025년 3월은 2월과 맞힌 비율이 같습니다.");
    // The first entry names std::pair so that the list's type can be deduced; the others may then
    // be bare braces. 999 and 1,000 are the two sides of the first separator, and a minus sign
    // must not count as a digit.
    for (const auto& [count, text] : {std::pair{0LL, "0"}, {999LL, "999"}, {1000LL, "1,000"}, {144574LL, "144,574"},
                                      {1234567890LL, "1,234,567,890"}, {-4200LL, "-4,200"}}) {
        EXPECT_EQ(report::number_text(count), text);
    }
    // Minutes are written even when they are 0, and the hours get separators like any other count.
    EXPECT_EQ(report::duration_text(1234LL * 3600), "1,234시간 0분");
}

}  // namespace
