#include "report/figures.h"

#include <gtest/gtest.h>

#include "fixture_logs.h"

namespace {

using report::PeriodChoice;

std::string day(report::Date d) { return report::iso_date(d); }

TEST(Percent, WholePercentHalvesUp) {
    EXPECT_EQ(report::percent(5, 8), 63);  // 62.5
    EXPECT_EQ(report::percent(1, 3), 33);
    EXPECT_EQ(report::percent(2, 3), 67);
    EXPECT_EQ(report::percent(0, 4), 0);
    EXPECT_EQ(report::percent(4, 4), 100);
    // With no answers there is no percentage, which is not the same as 0 percent.
    EXPECT_EQ(report::percent(0, 0), std::nullopt);
}

TEST(MedianTenths, MiddleValueOrMeanOfTheTwoMiddleOnes) {
    EXPECT_EQ(report::median_tenths({}), std::nullopt);
    EXPECT_EQ(report::median_tenths({45}), 45);
    EXPECT_EQ(report::median_tenths({60, 20, 50}), 50);
    EXPECT_EQ(report::median_tenths({60, 20, 50, 30}), 40);
    EXPECT_EQ(report::median_tenths({25, 30}), 28);  // 2.75 s shown as 2.8
    EXPECT_EQ(report::median_tenths({9, 1, 8, 2, 7, 3}), 5);
}

TEST(Summarize, ThisMonthPerPersonWorkedOutByHand) {
    const report::Summary s = fixture::summary(PeriodChoice::this_month);
    ASSERT_TRUE(s.span);
    EXPECT_EQ(day(s.span->from), "2025-03-01");
    EXPECT_EQ(day(s.span->to), "2025-03-16");

    // 가나다 order, the guests last; 이영희 lost her only row and is not listed.
    ASSERT_EQ(s.people.size(), 3u);
    EXPECT_EQ(s.people[0].name, "김순자");
    EXPECT_EQ(s.people[1].name, "박영자, 2층");
    EXPECT_TRUE(s.people[2].guest());

    // 김순자 in March: S2 alone.
    const report::PersonFigures& kim = s.people[0];
    EXPECT_EQ(kim.sessions, 1);
    EXPECT_EQ(kim.completed, 0);
    EXPECT_EQ(kim.stopped, 1);
    EXPECT_EQ(kim.answers, 7);
    EXPECT_EQ(kim.correct, 6);
    EXPECT_EQ(kim.seconds_played, 400);
    EXPECT_EQ(kim.answer_rows, 7);
    EXPECT_EQ(report::local_time_text(*kim.last_played), "2025-03-03T10:00:00");
    // happy, sad, angry, surprised, worried, calm
    const std::vector<long long> shown{1, 2, 1, 1, 1, 1};
    const std::vector<long long> right{1, 2, 1, 1, 0, 1};
    const std::vector<std::optional<int>> medians{15, 33, 25, 40, 60, 20};
    for (std::size_t m = 0; m < 6; ++m) {
        EXPECT_EQ(kim.per_mood[m].answers, shown[m]) << m;
        EXPECT_EQ(kim.per_mood[m].correct, right[m]) << m;
        EXPECT_EQ(kim.per_mood[m].median_tenths, medians[m]) << m;
    }
    ASSERT_EQ(kim.top_confusions.size(), 1u);
    EXPECT_EQ(kim.top_confusions[0].shown, 4u);   // worried
    EXPECT_EQ(kim.top_confusions[0].chosen, 1u);  // taken for sad
    // Level by level, March against February.
    EXPECT_EQ(kim.per_level[0].now.answers, 5);
    EXPECT_EQ(kim.per_level[0].now.correct, 4);
    EXPECT_EQ(kim.per_level[1].now.correct, 2);
    EXPECT_EQ(kim.per_level[0].before.correct, 3);
    EXPECT_EQ(kim.per_level[1].before.answers, 1);
    EXPECT_EQ(kim.per_level[1].before.correct, 0);
    EXPECT_EQ(kim.per_level[2].now.answers, 0);
    EXPECT_EQ(kim.chance_percent, 33);  // every answer offered three moods
    // 6 right of 7 now; February's rates would have given 5 x 3/5 + 2 x 0/1 = 3:
    // (6 - 3) / 7 = 42.9 points.
    ASSERT_TRUE(kim.change);
    EXPECT_EQ(kim.change->points, 43);
    EXPECT_EQ(kim.change->now_answers, 7);
    EXPECT_EQ(kim.change->before_answers, 6);
    EXPECT_EQ(day(kim.change->before.from), "2025-02-01");
    // The weeks of March so far, from Monday; March 1 was a Saturday.
    EXPECT_TRUE(kim.weekly);
    ASSERT_EQ(kim.points.size(), 3u);
    EXPECT_EQ(day(kim.points[0].range.from), "2025-03-01");
    EXPECT_EQ(day(kim.points[0].range.to), "2025-03-02");
    EXPECT_EQ(day(kim.points[1].range.from), "2025-03-03");
    EXPECT_EQ(day(kim.points[2].range.to), "2025-03-16");
    EXPECT_EQ(kim.points[1].sessions, 1);
    EXPECT_EQ(kim.points[1].correct, 6);
    EXPECT_EQ(kim.points[1].completed, 0);
    ASSERT_EQ(kim.latest_sessions.size(), 1u);
    ASSERT_TRUE(kim.latest_sessions[0].levels);
    EXPECT_EQ(kim.latest_sessions[0].levels->first, 1);
    EXPECT_EQ(kim.latest_sessions[0].levels->highest, 2);
    EXPECT_EQ(kim.latest_sessions[0].levels->finished, 1);

    // Her session log says 87 of 100; the answer log kept two of its rows.
    const report::PersonFigures& park = s.people[1];
    EXPECT_EQ(park.completed, 1);
    EXPECT_EQ(park.answers, 100);
    EXPECT_EQ(park.correct, 87);
    EXPECT_EQ(park.answer_rows, 2);
    EXPECT_EQ(park.points[1].completed_correct, 87);
    EXPECT_FALSE(park.change) << "nothing in February to compare with";

    // The guests: S4's session and answer, and S5's answer with no session row.
    const report::PersonFigures& guest = s.people[2];
    EXPECT_EQ(guest.sessions, 1);
    EXPECT_EQ(guest.answers, 1);
    EXPECT_EQ(guest.answer_rows, 2);
    EXPECT_EQ(report::local_time_text(*guest.last_played), "2025-03-07T09:00:00");

    const report::PersonFigures& all = s.everyone;
    EXPECT_EQ(all.sessions, 3);
    EXPECT_EQ(all.completed, 1);
    EXPECT_EQ(all.answers, 108);
    EXPECT_EQ(all.correct, 94);
    EXPECT_EQ(all.seconds_played, 1920);
    EXPECT_EQ(all.answer_rows, 11);
    EXPECT_EQ(all.confusion[4][1], 2);  // worried taken for sad, by both residents
    EXPECT_EQ(all.confusion[1][4], 1);
    ASSERT_EQ(all.top_confusions.size(), 2u);
    EXPECT_EQ(all.top_confusions[0].count, 2);
}

TEST(Summarize, LastMonthAndEverything) {
    // February: 김순자's first session only; the others are listed without figures.
    const report::Summary feb = fixture::summary(PeriodChoice::last_month);
    EXPECT_EQ(day(feb.span->from), "2025-02-01");
    ASSERT_EQ(feb.people.size(), 3u);
    EXPECT_EQ(feb.people[0].sessions, 1);
    EXPECT_EQ(feb.people[0].answers, 6);
    EXPECT_EQ(feb.people[0].correct, 3);
    EXPECT_FALSE(feb.people[0].change) << "nothing in January";
    EXPECT_FALSE(feb.people[1].played());
    EXPECT_EQ(feb.everyone.sessions, 1);

    // Everything: from the first day in the logs to the last; the change is
    // the last month played against the month before it.
    const report::Summary all = fixture::summary(PeriodChoice::all);
    EXPECT_EQ(day(all.span->from), "2025-02-10");
    EXPECT_EQ(day(all.span->to), "2025-03-07");
    const report::PersonFigures& kim = fixture::person(all, "김순자");
    EXPECT_EQ(kim.sessions, 2);
    EXPECT_EQ(kim.per_level[0].now.answers, 10);
    EXPECT_EQ(kim.per_level[0].before.answers, 0);
    ASSERT_TRUE(kim.change);
    EXPECT_EQ(kim.change->points, 43);
    EXPECT_EQ(day(kim.change->now.from), "2025-03-01");
    // Everyone in March: level 1 6 right of 9, level 2 2 of 2; February's rates
    // (3/5, 0/1) would have given 5.4: (8 - 5.4) / 11 = 23.6 points.
    ASSERT_TRUE(all.everyone.change);
    EXPECT_EQ(all.everyone.change->points, 24);
    EXPECT_TRUE(kim.weekly) << "a month of play is shown week by week";
    EXPECT_EQ(day(kim.points.front().range.from), "2025-02-10");
}

TEST(Summarize, YearsOfSessionsAreSummedByMonthAndOnlyTheLatestListed) {
    // One session a week for a year: 53 sessions, the later ones right more often.
    std::string sessions = std::string(fixture::SESSION_HEADER) + "\r\n";
    for (int week = 0; week < 53; ++week) {
        const report::Date d = report::date_of_day(report::day_number({2024, 1, 1}) + 7 * week);
        const std::string at = report::iso_date(d) + "T10:00:00";
        sessions += "novari_53_emotion_recognition," + std::string(week % 4 == 0 ? "completed" : "stopped") + "," + at +
                    "," + report::iso_date(d) + "T10:10:00,600,ko,0," + std::to_string(50 + week / 2) + ",10,0,0,0\r\n";
    }
    const report::Summary s = fixture::summary(PeriodChoice::all, "", sessions, "");
    ASSERT_EQ(s.people.size(), 1u);
    const report::PersonFigures& guest = s.people[0];
    EXPECT_EQ(guest.sessions, 53);
    EXPECT_FALSE(guest.weekly);
    ASSERT_EQ(guest.points.size(), 12u);  // 2024-01 to 2024-12
    EXPECT_EQ(day(guest.points[0].range.from), "2024-01-01");
    EXPECT_EQ(day(guest.points[11].range.to), "2024-12-30");
    EXPECT_EQ(guest.points[0].sessions, 5);  // the Mondays of January 2024
    long long listed = 0;
    for (const report::PointFigure& p : guest.points) listed += p.sessions;
    EXPECT_EQ(listed, 53);
    ASSERT_EQ(guest.latest_sessions.size(), report::LATEST_SESSIONS);
    EXPECT_EQ(report::local_time_text(guest.latest_sessions.back().started_at), "2024-12-30T10:00:00");
    EXPECT_LT(guest.latest_sessions.front().started_at.key(), guest.latest_sessions.back().started_at.key());
    EXPECT_FALSE(guest.latest_sessions.back().levels) << "no answer rows";
    EXPECT_FALSE(guest.chance_percent);
}

TEST(Summarize, TheChanceLevelFollowsTheOptionsOffered) {
    // Two answers with three moods offered and two with four: (1/3 + 1/3 +
    // 1/4 + 1/4) / 4 = 29.2 %.
    const std::string answers = fixture::crlf({
        "novari_53_emotion_recognition,2025-03-01T09:00:00,2025-03-01T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,2.0",
        "novari_53_emotion_recognition,2025-03-01T09:00:00,2025-03-01T09:00:05,1,2,woman,sad,sad;happy;calm,sad,1,2.0",
        "novari_53_emotion_recognition,2025-03-01T09:00:00,2025-03-01T09:00:05,8,1,woman,sad,sad;happy;calm;angry,sad,1,2.0",
        "novari_53_emotion_recognition,2025-03-01T09:00:00,2025-03-01T09:00:05,8,2,woman,sad,sad;happy;calm;angry,sad,1,2.0",
    });
    const report::Summary s = fixture::summary(PeriodChoice::all, "", "", answers);
    EXPECT_EQ(s.everyone.chance_percent, 29);
    EXPECT_DOUBLE_EQ(s.everyone.per_level[7].now.chance, 0.5);
}

}  // namespace
