/*
 * Converts between calendar dates, serial day numbers and fixed-width log text. day_number and
 * date_of_day are inverses for real dates, and weekday builds on the first. Ranges are checked
 * only in parse_local_time; the arithmetic relies on its callers for real dates.
 */
#include "report/calendar.h"

#include <cstdio>

namespace report {

namespace {

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The number written by the digits at [at, at + count); the caller has checked they are digits.
int number_at(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

int days_in_month(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month indexes the table unchecked, so it must be 1 to 12.
    return DAYS[month - 1] + (month == 2 && is_leap(year) ? 1 : 0);
}

// The civil-from-days algorithm in eras of 400 years (146 097 days).
int day_number(Date date) {
    // Years run from March here, which puts the leap day last; January and February count to the
    // year before.
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    // Division truncates towards zero, so negative years are shifted first: -1 gives -400 / 400,
    // era -1.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int year_of_era = y - era * 400;
    const int day_of_year = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // The offset makes 1970-01-01 day 0: era 4 gives 584388, day_of_era is 135080, and their sum
    // is 719468.
    return era * 146097 + day_of_era - 719468;
}

Date date_of_day(int number) {
    const int z = number + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int day_of_era = z - era * 146097;
    // The corrections take out leap days before dividing. Without the last one, an era's final
    // day, 146096, would give year 400 instead of 399.
    const int year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const int day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const int mp = (5 * day_of_year + 2) / 153;
    const int day = day_of_year - (153 * mp + 2) / 5 + 1;
    const int month = mp < 10 ? mp + 3 : mp - 9;
    return Date{year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

int weekday(Date date) {
    // 1970-01-01 was a Thursday (3 counted from Monday).
    const int n = day_number(date) + 3;
    // The remainder can be negative before 1970: 1969-12-28 is day -4, so n is -1 and the result
    // 6, Sunday.
    return ((n % 7) + 7) % 7;
}

Date last_of_month(Date date) { return Date{date.year, date.month, days_in_month(date.year, date.month)}; }

std::string iso_date(Date date) {
    char text[16];
    // The remainders bound each field's width, so the text fits the buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100, date.day % 100);
    return text;
}

std::optional<LocalTime> parse_local_time(std::string_view t) {
    // Millions of these are read per report: plain character tests, no copies.
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':') {
        return std::nullopt;
    }
    static constexpr std::size_t DIGITS[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    for (std::size_t at : DIGITS) {
        if (t[at] < '0' || t[at] > '9') return std::nullopt;
    }
    const int year = number_at(t, 0, 4), month = number_at(t, 5, 2), day = number_at(t, 8, 2);
    const int hour = number_at(t, 11, 2), minute = number_at(t, 14, 2), second = number_at(t, 17, 2);
    // The month is tested first, since days_in_month may only be called with a valid one.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return LocalTime{Date{year, month, day}, hour, minute, second};
}

std::string local_time_text(const LocalTime& time) {
    char text[16];
    std::snprintf(text, sizeof text, "T%02d:%02d:%02d", time.hour % 100, time.minute % 100, time.second % 100);
    return iso_date(time.date) + text;
}

}  // namespace report
