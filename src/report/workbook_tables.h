#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "report/figures.h"
#include "report/log_rows.h"
#include "report/tally.h"

// The report's tables for a spreadsheet, one sheet each: the people, every
// session of the period, the check-ups and the period's answers. Korean
// headers; numbers stay numbers and times stay times, so a sheet sorts and
// sums as the staff expect. Which file format holds them is the writer's.
namespace report {

enum class CellFormat { text, whole, tenth, thousandth, general, date_time, date };

struct SheetColumn {
    std::string header;
    CellFormat format = CellFormat::text;
    double width = 12;  // in characters
};

struct SheetHead {
    std::string name;
    std::vector<SheetColumn> columns;
};

// Empty, a text, a number, a moment or a day.
using Cell = std::variant<std::monostate, std::string, double, LocalTime, Date>;

struct SheetTable {
    SheetHead head;
    std::vector<std::vector<Cell>> rows;
};

// A row per person, in the report's order, then everyone together.
SheetTable people_table(const Summary& summary);
// Every session of the period, oldest first.
SheetTable sessions_table(const Tally& tally);
// Every check-up of every person, oldest first per person.
SheetTable checkups_table(const Summary& summary);
// The answers are many: their rows are made one at a time as the log streams past.
SheetHead answers_head();
std::vector<Cell> answer_cells(const AnswerRow& row, std::string_view name, const Vocabulary& vocabulary);

// What the sheets call a person without a name.
std::string sheet_name_of(std::string_view name);

}  // namespace report
