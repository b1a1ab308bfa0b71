#include "report/log_reader.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

#include "support/answer_log_format.h"
#include "support/shared_session_logger.h"

namespace report {

namespace {

constexpr long long MAX_COUNT = 1'000'000'000;
constexpr int MAX_LEVEL = 10'000;
// A day: past that the figure is a typing error, not an answer time.
constexpr int MAX_TENTHS = 864'000;

std::optional<long long> integer(std::string_view text, long long low, long long high) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || value < low || value > high) return std::nullopt;
    if (text[0] == '+' || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    return value;
}

// "12" or "12.3": seconds as tenths.
std::optional<int> tenths(std::string_view text) {
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const auto seconds = integer(whole, 0, MAX_TENTHS / 10);
    if (!seconds) return std::nullopt;
    long long value = *seconds * 10;
    if (dot != std::string_view::npos) {
        const std::string_view fraction = text.substr(dot + 1);
        if (fraction.size() != 1 || fraction[0] < '0' || fraction[0] > '9') return std::nullopt;
        value += fraction[0] - '0';
    }
    if (value > MAX_TENTHS) return std::nullopt;
    return static_cast<int>(value);
}

bool digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int number_at(std::string_view text, std::size_t pos, std::size_t len) {
    int value = 0;
    for (char c : text.substr(pos, len)) value = value * 10 + (c - '0');
    return value;
}

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::optional<SessionRow> session_row(const std::vector<std::string>& f, const Vocabulary& vocabulary) {
    if (f.size() != 12 || f[0] != vocabulary.game_key) return std::nullopt;
    if (f[1] != "completed" && f[1] != "stopped") return std::nullopt;
    if (!is_local_time_text(f[2]) || !is_local_time_text(f[3])) return std::nullopt;
    // A clock set back during a session gives a negative duration; it is written as it was.
    const auto duration = integer(f[4].size() > 1 && f[4][0] == '-' ? std::string_view(f[4]).substr(1) : f[4], 0,
                                  MAX_COUNT);
    if (!duration || f[5].empty()) return std::nullopt;
    long long counters[6];
    for (std::size_t i = 0; i < 6; ++i) {
        const auto value = integer(f[6 + i], 0, MAX_COUNT);
        if (!value) return std::nullopt;
        counters[i] = *value;
    }
    return SessionRow{f[1], f[2], f[3], f[4][0] == '-' ? -*duration : *duration, counters[1], counters[2]};
}

std::optional<AnswerRow> answer_row(const std::vector<std::string>& f, const Vocabulary& vocabulary) {
    // Rows written before the player column have eleven fields.
    if (f.size() != support::ANSWER_LOG_FIELDS && f.size() != support::ANSWER_LOG_FIELDS - 1) return std::nullopt;
    if (f[0] != vocabulary.game_key) return std::nullopt;
    if (!is_local_time_text(f[1]) || !is_local_time_text(f[2])) return std::nullopt;
    const auto level = integer(f[3], 1, MAX_LEVEL);
    const auto question = integer(f[4], 1, MAX_LEVEL);
    if (!level || !question || f[5].empty()) return std::nullopt;
    const auto mood = vocabulary.mood_index(f[6]);
    const auto chosen = vocabulary.mood_index(f[8]);
    if (!mood || !chosen) return std::nullopt;
    if (f[9] != "1" && f[9] != "0") return std::nullopt;
    const bool correct = f[9] == "1";
    if (correct != (*mood == *chosen)) return std::nullopt;
    const auto time = tenths(f[10]);
    if (!time) return std::nullopt;

    std::vector<std::size_t> options;
    std::string_view rest = f[7];
    while (true) {
        const std::size_t cut = rest.find(support::ANSWER_OPTIONS_SEPARATOR);
        const auto option = vocabulary.mood_index(rest.substr(0, cut));
        if (!option || std::find(options.begin(), options.end(), *option) != options.end()) return std::nullopt;
        options.push_back(*option);
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    const auto offered = [&options](std::size_t m) { return std::find(options.begin(), options.end(), m) != options.end(); };
    if (options.size() < 2 || !offered(*mood) || !offered(*chosen)) return std::nullopt;

    std::string player = f.size() == support::ANSWER_LOG_FIELDS ? f[support::ANSWER_LOG_PLAYER_FIELD] : "";
    return AnswerRow{f[1], f[2], static_cast<int>(*level), static_cast<int>(*question), *mood, std::move(options),
                     *chosen, correct, *time, std::move(player)};
}

// Calls row(line) for every whole line that is not the file's header; a
// last line without its line end was torn off mid-write and is skipped.
template <typename Row>
void each_line(std::string_view text, std::initializer_list<std::string_view> headers, int& skipped, Row&& row) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // saved again by a spreadsheet
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            skipped += 1;
            return;
        }
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || std::find(headers.begin(), headers.end(), line) != headers.end()) continue;
        if (!row(line)) skipped += 1;
    }
}

}  // namespace

bool is_local_time_text(std::string_view t) {
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':') return false;
    for (std::size_t at : {0u, 5u, 8u, 11u, 14u, 17u}) {
        if (!digits(t.substr(at, at == 0 ? 4 : 2))) return false;
    }
    const int year = number_at(t, 0, 4), month = number_at(t, 5, 2), day = number_at(t, 8, 2);
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    if (day > DAYS[month - 1] + (month == 2 && is_leap(year) ? 1 : 0)) return false;
    return number_at(t, 11, 2) < 24 && number_at(t, 14, 2) < 60 && number_at(t, 17, 2) < 60;
}

LogData read_logs(std::string_view session_log, std::string_view answer_log, const Vocabulary& vocabulary) {
    LogData data;
    each_line(session_log, {support::SESSION_LOG_HEADER}, data.rows_skipped, [&](std::string_view line) {
        const auto fields = split_csv_line(line);
        const auto row = fields ? session_row(*fields, vocabulary) : std::nullopt;
        if (row) data.sessions.push_back(*row);
        return row.has_value();
    });
    each_line(answer_log, {support::ANSWER_LOG_HEADER, support::ANSWER_LOG_HEADER_WITHOUT_PLAYER}, data.rows_skipped, [&](std::string_view line) {
        const auto fields = split_csv_line(line);
        auto row = fields ? answer_row(*fields, vocabulary) : std::nullopt;
        if (row) data.answers.push_back(std::move(*row));
        return row.has_value();
    });
    return data;
}

}  // namespace report
