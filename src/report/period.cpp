/*
 * Maps period names to choices and back through one table, and works out from a choice and a given
 * day the dates to show and the month to compare them with.
 */
#include "report/period.h"

namespace report {

namespace {

constexpr struct {
    PeriodChoice choice;
    std::string_view name;
} NAMES[] = {
    {PeriodChoice::this_month, "this-month"},
    {PeriodChoice::last_month, "last-month"},
    {PeriodChoice::all, "all"},
};

// Steps back by month number, not by the month field, so January needs no case of its own.
DateRange month_before(Date date) { return month_of(first_of_month_number(month_number(date) - 1)); }

}  // namespace

std::optional<PeriodChoice> period_choice(std::string_view name) {
    for (const auto& n : NAMES) {
        if (n.name == name) return n.choice;
    }
    return std::nullopt;
}

std::string_view period_name(PeriodChoice choice) {
    for (const auto& n : NAMES) {
        if (n.choice == choice) return n.name;
    }
    return "all";
}

Period resolve_period(PeriodChoice choice, Date today) {
    switch (choice) {
        case PeriodChoice::this_month:
            // Ends at today: on 14 March the range is 1 to 14 March, compared with February.
            return {choice, DateRange{Date{today.year, today.month, 1}, today}, month_before(today)};
        case PeriodChoice::last_month: {
            const DateRange last = month_before(today);
            return {choice, last, month_before(last.from)};
        }
        case PeriodChoice::all:
            break;
    }
    return {PeriodChoice::all, std::nullopt, std::nullopt};
}

}  // namespace report
