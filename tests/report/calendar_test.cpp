/*
 * Holds the calendar arithmetic, the reading of local times and the choice of a report's period to
 * dates worked out by hand. Conversions are run there and back: a date to its day number, a time
 * to its text, a period's name to its choice. The dates sit where such code tends to slip: leap
 * days, month and year ends, the day before day 0.
 */
#include "report/calendar.h"

#include <gtest/gtest.h>

#include "report/period.h"

namespace {

using report::Date;
using report::DateRange;

TEST(Calendar, DayNumbersWeekdaysAndMonths) {
    struct Case {
        Date date;
        int day;
        int weekday;  // 0 is Monday
    };
    // Day 0 is a Thursday, so the weekday is (day + 3) modulo 7: 20163 + 3 leaves 6, a Sunday.
    for (const Case& c : {Case{{1970, 1, 1}, 0, 3}, Case{{2000, 2, 29}, 11016, 1}, Case{{2025, 3, 16}, 20163, 6},
                          Case{{1969, 12, 31}, -1, 2}, Case{{2024, 12, 31}, 20088, 1}}) {
        EXPECT_EQ(report::day_number(c.date), c.day) << report::iso_date(c.date);
        EXPECT_EQ(report::date_of_day(c.day), c.date) << c.day;
        EXPECT_EQ(report::weekday(c.date), c.weekday) << report::iso_date(c.date);
    }
    // Every day of four years, leap days included, reads back.
    for (int day = report::day_number({2023, 1, 1}); day < report::day_number({2027, 1, 1}); ++day) {
        // ASSERT, so that a wrong rule stops at its first day instead of failing up to 1461 times.
        ASSERT_EQ(report::day_number(report::date_of_day(day)), day);
    }
    EXPECT_EQ(report::last_of_month({2024, 2, 3}), (Date{2024, 2, 29}));
    // Month numbers run on across years: one less than January 2025 is December 2024.
    EXPECT_EQ(report::first_of_month_number(report::month_number({2025, 1, 20}) - 1), (Date{2024, 12, 1}));
}

TEST(LocalTimeText, OnlyRealMomentsPass) {
    for (const char* good : {"2025-03-14T10:02:05", "2024-02-29T23:59:59", "2000-02-29T00:00:00"}) {
        EXPECT_TRUE(report::is_local_time_text(good)) << good;
        EXPECT_EQ(report::local_time_text(*report::parse_local_time(good)), good);
    }
    // 1900 divides by 100 but not by 400, so it had no 29 February; 2000, above, had one.
    for (const char* bad : {"2025-02-29T10:00:00", "1900-02-29T10:00:00", "2025-13-01T10:00:00", "2025-04-31T10:00:00",
                            "2025-03-14T24:00:00", "2025-03-14 10:02:05", "2025-03-14T10:02", "2025-03-14T10:02:05Z",
                            "2025-0a-14T10:02:05", "2025-03-00T10:00:00", ""}) {
        EXPECT_FALSE(report::is_local_time_text(bad)) << bad;
    }
    EXPECT_LT(report::parse_local_time("2025-03-14T23:59:59")->key(), report::parse_local_time("2025-03-15T00:00:00")->key());
}

TEST(Period, MonthsFollowTheDayGivenAndTheOneBefore) {
    using report::PeriodChoice;
    struct Case {
        PeriodChoice choice;
        Date today;
        DateRange range;
        DateRange before;
    };
    // This month stops at today, yet is set beside the whole month before: 1 to 16 March against
    // all 28 days of February. On 31 March, last month must still come out as February, which has
    // no 31st.
    for (const Case& c : {
             Case{PeriodChoice::this_month, {2025, 3, 16}, {{2025, 3, 1}, {2025, 3, 16}}, {{2025, 2, 1}, {2025, 2, 28}}},
             Case{PeriodChoice::this_month, {2025, 1, 1}, {{2025, 1, 1}, {2025, 1, 1}}, {{2024, 12, 1}, {2024, 12, 31}}},
             Case{PeriodChoice::last_month, {2025, 3, 31}, {{2025, 2, 1}, {2025, 2, 28}}, {{2025, 1, 1}, {2025, 1, 31}}},
             Case{PeriodChoice::last_month, {2025, 1, 10}, {{2024, 12, 1}, {2024, 12, 31}}, {{2024, 11, 1}, {2024, 11, 30}}},
         }) {
        const report::Period p = report::resolve_period(c.choice, c.today);
        EXPECT_EQ(p.range, c.range) << report::iso_date(c.today);
        EXPECT_EQ(p.before, c.before) << report::iso_date(c.today);
    }
    const report::Period all = report::resolve_period(PeriodChoice::all, {2025, 3, 16});
    EXPECT_FALSE(all.range);
    EXPECT_FALSE(all.before);
    EXPECT_TRUE(all.contains({1999, 1, 1}));

    for (const char* name : {"this-month", "last-month", "all"}) {
        EXPECT_EQ(report::period_name(*report::period_choice(name)), name);
    }
    EXPECT_FALSE(report::period_choice("this month"));
    EXPECT_FALSE(report::period_choice(""));
}

}  // namespace
