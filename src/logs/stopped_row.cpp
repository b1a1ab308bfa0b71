#include "logs/stopped_row.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "formats/csv.h"
#include "logs/answer_log_format.h"

namespace logs {

namespace {

// The session row's columns that the answers decide.
constexpr std::size_t SESSION_FIELDS = 12;
constexpr std::size_t ENDED_AT = 3;
constexpr std::size_t DURATION = 4;
constexpr std::size_t CORRECT = 7;
constexpr std::size_t WRONG = 8;
constexpr std::size_t SCORE = 11;

struct Answers {
    long long correct = 0;
    long long wrong = 0;
    std::string last_answered_at;  // local time texts order as the times do
};

// The whole lines of the last ANSWER_TAIL_BYTES of the file.
std::string tail_of(const std::filesystem::path& path) {
    // A regular file only: a FIFO or a device planted there would never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    const long long size = static_cast<long long>(in.tellg());
    if (size <= 0) return {};
    const long long from = size > ANSWER_TAIL_BYTES ? size - ANSWER_TAIL_BYTES : 0;
    in.seekg(from);
    std::string text(static_cast<std::size_t>(size - from), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // Cut into the middle of a line, that line is not read; nor is a torn last one.
    if (from > 0) text.erase(0, std::min(text.size(), text.find('\n') + 1));
    text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    return text;
}

void count_rows(std::string_view text, std::string_view session, Answers& answers) {
    for (std::size_t at = text.find(session); at != std::string_view::npos; at = text.find(session, at + 1)) {
        const std::size_t start = text.rfind('\n', at);
        const std::size_t line_start = start == std::string_view::npos ? 0 : start + 1;
        const std::size_t end = text.find('\n', at);
        std::string_view line = text.substr(line_start, end - line_start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        at = end == std::string_view::npos ? text.size() : end;
        const auto fields = formats::split_csv_line(line);
        if (!fields || fields->size() <= ANSWER_LOG_SESSION_FIELD || (*fields)[ANSWER_LOG_SESSION_FIELD] != session) {
            continue;
        }
        ((*fields)[9] == "1" ? answers.correct : answers.wrong) += 1;
        if ((*fields)[2] > answers.last_answered_at) answers.last_answered_at = (*fields)[2];
    }
}

// Seconds from the civil epoch of a local time text (2025-03-14T10:02:05).
std::optional<long long> seconds_of(std::string_view text) {
    if (text.size() != 19) return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t digits) {
        long long value = 0;
        for (std::size_t i = at; i < at + digits; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1LL;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    long long y = number(0, 4);
    const long long m = number(5, 2), d = number(8, 2), hh = number(11, 2), mm = number(14, 2), ss = number(17, 2);
    if (y < 0 || m < 1 || m > 12 || d < 1 || hh < 0 || mm < 0 || ss < 0) return std::nullopt;
    // Days from civil, in eras of 400 years.
    y -= m <= 2;
    const long long era = y / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return ((era * 146097 + doe) * 24 + hh) * 3600 + mm * 60 + ss;
}

}  // namespace

std::string AnswerTails::stopped_row(std::string_view line, std::string_view session) {
    if (session.empty() || !line.ends_with("\r\n")) return std::string(line);
    auto fields = formats::split_csv_line(line.substr(0, line.size() - 2));
    if (!fields || fields->size() != SESSION_FIELDS) return std::string(line);
    if (!read_) {
        for (const std::filesystem::path& log : logs_) tails_.push_back(tail_of(log));
        read_ = true;
    }
    Answers answers;
    for (const std::string& tail : tails_) count_rows(tail, session, answers);
    if (answers.correct + answers.wrong == 0) return std::string(line);

    std::vector<std::string>& f = *fields;
    f[CORRECT] = std::to_string(answers.correct);
    f[WRONG] = std::to_string(answers.wrong);
    f[SCORE] = std::to_string(answers.correct);
    // Ended at its last answer, as the journal's row is, when that is later.
    const auto ended = seconds_of(f[ENDED_AT]);
    const auto answered = seconds_of(answers.last_answered_at);
    if (ended && answered && *answered > *ended) {
        long long duration = 0;
        try {
            duration = std::stoll(f[DURATION]);
        } catch (...) {
            return formats::csv_line(f);
        }
        f[DURATION] = std::to_string(duration + (*answered - *ended));
        f[ENDED_AT] = answers.last_answered_at;
    }
    return formats::csv_line(f);
}

}  // namespace logs
