#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

// Dates as the logs write them (local time, no zone), and the calendar
// arithmetic the report's periods need: months, weeks from Monday, days.
namespace report {

struct Date {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    friend constexpr auto operator<=>(const Date&, const Date&) = default;
};

int days_in_month(int year, int month);

// Days since 1970-01-01 in the Gregorian calendar (negative before it).
int day_number(Date date);
Date date_of_day(int day_number);
// 0 for Monday up to 6 for Sunday.
int weekday(Date date);

// Months counted from year 0, so that consecutive months are consecutive numbers.
inline int month_number(Date date) { return date.year * 12 + date.month - 1; }
inline Date first_of_month_number(int month) { return Date{month / 12, month % 12 + 1, 1}; }
Date last_of_month(Date date);

// 2025-03-14
std::string iso_date(Date date);

// A moment of a log: 2025-03-14T10:02:05.
struct LocalTime {
    Date date;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // 20250314100205: ordered as the moments are, and one key per moment.
    long long key() const {
        return ((static_cast<long long>(date.year) * 10000 + date.month * 100 + date.day) * 100 + hour) * 10000 +
               minute * 100 + second;
    }
};

// A real moment (no 31 April, no 25 o'clock) in exactly that form; nothing otherwise.
std::optional<LocalTime> parse_local_time(std::string_view text);
inline bool is_local_time_text(std::string_view text) { return parse_local_time(text).has_value(); }
std::string local_time_text(const LocalTime& time);

// A span of whole days, both ends included.
struct DateRange {
    Date from;
    Date to;
    bool contains(Date date) const { return from <= date && date <= to; }
    friend constexpr bool operator==(const DateRange&, const DateRange&) = default;
};

inline DateRange month_of(Date date) { return {Date{date.year, date.month, 1}, last_of_month(date)}; }

}  // namespace report
