#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "report/calendar.h"
#include "report/period.h"

// How the report words its figures in Korean: dates with their year,
// durations, percentages, and particles that follow the word before them.
namespace report {

// Text for an HTML text node or a quoted attribute.
std::string html_escape(std::string_view text);

// "3시간 5분", "12분 4초", "40초".
std::string duration_text(long long seconds);
// "12.3초"
std::string tenths_text(int tenths);
// A count with thousands separators: "144,574".
std::string number_text(long long count);
// "63%", or "—" when there is nothing to divide.
std::string percent_text(std::optional<int> percent);

// "2025년 3월 14일"; "2025년 3월 14일 10:02".
std::string date_text(Date date);
std::string time_text(const LocalTime& time);
// "2025년 3월"
std::string month_text(Date date);
// "2025년 3월 1일 ~ 16일", "2025년 2월 27일 ~ 3월 5일", one day alone as its date.
std::string range_text(DateRange range);
// Axis labels, short (the chart writes the year below them): "3.3" for a
// week, "3월" for a month.
std::string week_label(Date date);
std::string month_label(Date date);
// "이번 달", "지난 달", "전체 기간"
std::string_view period_title(PeriodChoice choice);

// The particle after a word: 을/를, 은/는, 과/와. A word that does not end
// in a Hangul syllable gets both forms: "을(를)".
std::string object_particle(std::string_view word);
std::string topic_particle(std::string_view word);
std::string with_particle(std::string_view word);

// A change in percentage points: "5%포인트 올라감", "3%포인트 내려감", "같음".
std::string change_words(int points);

}  // namespace report
