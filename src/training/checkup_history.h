#pragma once

#include <optional>
#include <string>
#include <string_view>

// When a resident's last check-up began, from the answer log's text: the
// latest started_at of their rows whose mode is the check-up's. Read from
// the rows themselves, so every device that reads the same log agrees.
namespace training {

std::optional<std::string> last_checkup_started(std::string_view answer_log_text, std::string_view player);

// Whole days from the local time text `earlier` to `later` (both
// "2026-11-28T10:00:00"); nothing when either does not read as a date.
std::optional<int> days_between(std::string_view earlier, std::string_view later);

}  // namespace training
