/*
 * Makes the report by running a separate program into a fresh temporary folder, after checking the
 * period so that no other text reaches its command line.
 */
#include "centre/staff_report.h"

#include "centre/service_platform.h"
#include "os/durable_file.h"
#include "os/file_path.h"

namespace centre {

bool is_report_period(std::string_view period) {
    return period == "this-month" || period == "last-month" || period == "all";
}

std::optional<std::string> make_staff_report(const std::filesystem::path& data, std::string_view period) {
    if (!is_report_period(period)) return std::nullopt;
    const std::optional<std::filesystem::path> folder = make_temp_folder();
    if (!folder) return std::nullopt;
    const std::filesystem::path page = *folder / "report.html";
    const bool made = run_report_program(
        {os::utf8_text(data), "--period", std::string(period), "--output", os::utf8_text(page), "--no-open"});
    std::optional<std::string> html = made ? os::durable_file::read(page) : std::nullopt;
    std::error_code error;
    // Runs whether or not the report was made; the page is already in memory, and a failed removal
    // does not change the result.
    std::filesystem::remove_all(*folder, error);
    return html;
}

}  // namespace centre
