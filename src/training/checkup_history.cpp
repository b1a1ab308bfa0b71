/*
 * Finds when a player last started a checkup, from the text of an answer log, and counts the
 * calendar days between two such times. The search reads every row and keeps the greatest start
 * text; the day count uses only the date part of each text.
 */
#include "training/checkup_history.h"

#include <charconv>
#include <chrono>

#include "formats/csv.h"
#include "formats/lines.h"
#include "logs/answer_log_format.h"

namespace training {

std::optional<std::string> last_checkup_started(std::string_view text, std::string_view player) {
    std::optional<std::string> last;
    // Without this, an empty player would match rows whose player field is empty.
    if (player.empty()) return last;
    while (!text.empty()) {
        const std::string_view line = formats::next_line(text);
        const auto fields = formats::split_csv_line(line);
        // Rows that do not parse or are too short to hold a mode are passed over.
        if (!fields || fields->size() <= logs::ANSWER_LOG_MODE_FIELD) continue;
        const std::vector<std::string>& f = *fields;
        if (f[logs::ANSWER_LOG_MODE_FIELD] != logs::ANSWER_MODE_CHECKUP || f[logs::ANSWER_LOG_PLAYER_FIELD] != player) continue;
        // The times are local time texts of one form: their order is the text's.
        if (!last || f[1] > *last) last = f[1];
    }
    return last;
}

namespace {

std::optional<std::chrono::sys_days> day_of(std::string_view text) {
    int y = 0;
    unsigned m = 0;
    unsigned d = 0;
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto read = [](std::string_view part, auto& value) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The part must be digits to its end, so "3T" is refused as a day.
        return error == std::errc() && end == part.data() + part.size();
    };
    if (!read(text.substr(0, 4), y) || !read(text.substr(5, 2), m) || !read(text.substr(8, 2), d)) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
    // Catches dates that read well but do not exist, such as 2025-02-30.
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date);
}

}  // namespace

std::optional<int> days_between(std::string_view earlier, std::string_view later) {
    const auto from = day_of(earlier);
    const auto to = day_of(later);
    if (!from || !to) return std::nullopt;
    // Hours do not count: 2025-03-30T23:50:00 to 2025-04-01T00:10:00 gives 2. The result is
    // negative when later is in fact the earlier day.
    return static_cast<int>((*to - *from).count());
}

}  // namespace training
