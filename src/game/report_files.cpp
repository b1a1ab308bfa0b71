#include "game/report_files.h"

#include <system_error>

namespace game {

namespace {

// True when inner lies in folder or below it (both as the system resolves them).
bool lies_in(const std::filesystem::path& inner, const std::filesystem::path& folder) {
    auto part = inner.begin();
    for (const std::filesystem::path& step : folder) {
        if (step.empty()) continue;  // a trailing separator
        if (part == inner.end() || *part != step) return false;
        ++part;
    }
    return part != inner.end();
}

}  // namespace

LogRead read_log_file(const std::filesystem::path& file, const std::filesystem::path& folder, std::vector<char>& buffer,
                      const std::function<void(std::string_view)>& on_bytes) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) return LogRead::missing;
    if (error) return LogRead::unreadable;
    const bool link = std::filesystem::is_symlink(status);
    if (!link && !std::filesystem::is_regular_file(status)) return LogRead::not_regular;
    if (link) {
        // A link among the logs (a log kept under another name) is read; one
        // that leads out of the folder, to another user's file or a device, is not.
        const std::filesystem::path target = std::filesystem::canonical(file, error);
        if (error) return std::filesystem::exists(file, error) ? LogRead::unreadable : LogRead::missing;
        const std::filesystem::path home = std::filesystem::canonical(folder, error);
        if (error || !lies_in(target, home)) return LogRead::outside;
        if (!std::filesystem::is_regular_file(target, error)) return LogRead::not_regular;
    }
    return read_regular_file(file, link, buffer, on_bytes);
}

}  // namespace game
