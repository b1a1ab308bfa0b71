/*
 * Rebuilds one resident's staircases by replaying their logged answers. Each text is filtered line
 * by line into rows that own their strings, the rows of all texts are sorted together by time, and
 * repeats and rows up to the cut-off are dropped before the rest reach StrengthStaircases::record.
 * Collecting has to be finished before the replay starts, because the result depends on the order
 * of answers across the texts.
 */
#include "training/strength_history.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <vector>

#include "formats/csv.h"
#include "formats/lines.h"
#include "logs/answer_log_format.h"

namespace training {

namespace {

constexpr std::size_t ANSWERED_AT = 2;
constexpr std::size_t MOOD = 6;
constexpr std::size_t CORRECT = 9;

struct Row {
    std::string answered_at;  // local time texts order as the times do
    std::string line;         // the same line twice is one answer
    std::string mood;
    std::optional<int> strength;
    bool correct = false;
};

// The whole text must be one number from 0 to high: with a high of 100, "70" gives 70, while "",
// "70 " and "101" give nothing.
std::optional<int> number(std::string_view text, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > high) return std::nullopt;
    return value;
}

// The resident's training rows of one text. A row that is not whole is passed by.
void collect(std::string_view text, std::string_view player_id, std::vector<Row>& rows) {
    while (!text.empty()) {
        const std::string_view line = formats::next_line(text);
        // A cheap test before the line is split. The id may also stand in another column, so the
        // exact compare below still decides.
        if (line.find(player_id) == std::string_view::npos) continue;
        const auto fields = formats::split_csv_line(line);
        if (!fields || fields->size() <= logs::ANSWER_LOG_SESSION_FIELD || fields->size() > logs::ANSWER_LOG_FIELDS) continue;
        const std::vector<std::string>& f = *fields;
        if (f[logs::ANSWER_LOG_PLAYER_FIELD] != player_id || f[logs::ANSWER_LOG_SESSION_FIELD].empty()) continue;
        // A row that ends before the mode column counts as training.
        if (f.size() > logs::ANSWER_LOG_MODE_FIELD && f[logs::ANSWER_LOG_MODE_FIELD] != logs::ANSWER_MODE_TRAINING) continue;
        Row row;
        // A row without this column keeps an empty strength, which record takes as full; a column
        // that is there but does not read as a strength drops the row.
        if (f.size() > logs::ANSWER_LOG_STRENGTH_FIELD) {
            row.strength = number(f[logs::ANSWER_LOG_STRENGTH_FIELD], FULL_STRENGTH);
            if (!row.strength) continue;
        }
        if (f[CORRECT] != "0" && f[CORRECT] != "1") continue;
        row.answered_at = f[ANSWERED_AT];
        row.line = line;
        row.mood = f[MOOD];
        row.correct = f[CORRECT] == "1";
        rows.push_back(std::move(row));
    }
}

StrengthStaircases replay(std::vector<Row> rows, StrengthStaircases staircases, std::string_view after) {
    // A stable sort: rows of one second keep the order they were written in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.answered_at < b.answered_at; });
    // A row in both folders (copied by hand) is one answer.
    std::set<std::string_view> seen;
    for (const Row& row : rows) {
        // An answer of the very second in after is left out: with "2026-11-28T10:00:00" the first
        // to count is from 10:00:01. The set holds views into the rows' own strings, so rows must
        // stay unchanged during the loop.
        if ((!after.empty() && row.answered_at <= after) || !seen.insert(row.line).second) continue;
        staircases.record({row.mood, row.strength, row.correct, logs::ANSWER_MODE_TRAINING});
    }
    return staircases;
}

}  // namespace

StrengthStaircases staircases_in_logs(std::span<const std::string> log_texts, std::string_view player_id,
                                      std::string rest_mood) {
    return staircases_in_logs(log_texts, player_id, StrengthStaircases(std::move(rest_mood)), {});
}

StrengthStaircases staircases_in_logs(std::span<const std::string> log_texts, std::string_view player_id,
                                      StrengthStaircases start, std::string_view after) {
    std::vector<Row> rows;
    // An empty id would be found in every line and match rows with an empty player column, so
    // nothing is collected and start comes back as it was.
    if (!player_id.empty()) {
        for (const std::string& text : log_texts) collect(text, player_id, rows);
    }
    return replay(std::move(rows), std::move(start), after);
}

}  // namespace training
