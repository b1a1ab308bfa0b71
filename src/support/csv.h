#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace support {

// A CSV field, quoted only when it holds a comma, a quote, CR or LF.
std::string csv_field(std::string_view value);

// One CSV line: the fields joined by commas, ended by CR LF.
std::string csv_line(const std::vector<std::string>& fields);

}  // namespace support
