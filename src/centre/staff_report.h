#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The staff's report over every device's rows: the real ondari-report
// beside this program, run on the centre's data folder into a private
// temporary folder, its page handed back.
namespace centre {

// this-month, last-month or all.
bool is_report_period(std::string_view period);

// The page, or nothing when the report could not be made.
std::optional<std::string> make_staff_report(const std::filesystem::path& data, std::string_view period);

}  // namespace centre
