#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// A CSV field, quoted only when it holds a comma, a quote, CR or LF.
std::string csv_field(std::string_view value);

// One CSV line: the fields joined by commas, ended by CR LF.
std::string csv_line(const std::vector<std::string>& fields);

// One line's fields (without its line end); a field in double quotes may
// hold commas and doubled quotes. Nothing for a line whose quotes do not close.
std::optional<std::vector<std::string>> split_csv_line(std::string_view line);

}  // namespace support
