#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// True for a cell that a spreadsheet would run as a formula: its first
// character is '=', '+', '-', '@', a tab or CR (a plain negative number such
// as "-2" excepted), also after any run of single quotes. Such a cell is
// written quoted, after one more single quote, so that a spreadsheet keeps it
// as text; the readers below take that quote away again.
bool spreadsheet_guarded(std::string_view value);

// A CSV field, quoted only when it holds a comma, a quote, CR or LF, or when
// it is spreadsheet_guarded.
std::string csv_field(std::string_view value);

// One CSV line: the fields joined by commas, ended by CR LF.
std::string csv_line(const std::vector<std::string>& fields);

// One line's fields (without its line end); a field in double quotes may
// hold commas and doubled quotes, and loses the quote that guarded it from a
// spreadsheet. Nothing for a line whose quotes do not close.
std::optional<std::vector<std::string>> split_csv_line(std::string_view line);

}  // namespace formats
