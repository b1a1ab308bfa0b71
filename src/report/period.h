#pragma once

#include <optional>
#include <string_view>

#include "report/calendar.h"

// Which stretch of the logs the report shows: this month so far, last month
// or everything; and for a month, the month before it, which the report
// compares it with.
namespace report {

enum class PeriodChoice { this_month, last_month, all };

// "this-month", "last-month", "all": the names the report program takes.
std::optional<PeriodChoice> period_choice(std::string_view name);
std::string_view period_name(PeriodChoice choice);

struct Period {
    PeriodChoice choice = PeriodChoice::all;
    std::optional<DateRange> range;   // nothing: every row, whatever its date
    std::optional<DateRange> before;  // the month before a chosen month

    bool contains(Date date) const { return !range || range->contains(date); }
};

// The period chosen on `today`, a date the caller gives (the report never
// reads the clock itself).
Period resolve_period(PeriodChoice choice, Date today);

}  // namespace report
