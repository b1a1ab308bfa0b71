/*
 * Decides which CSV lines count as rows of this game and turns them into typed values. Each row
 * reader gives up at the first field that does not fit, so a caller gets a whole row or nothing.
 * Numbers go through integer(), which holds them to one spelling and a range. Callers ask
 * is_header first, since a header would otherwise be taken for a bad row.
 */
#include "report/log_rows.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "logs/answer_log_format.h"
#include "logs/shared_session_logger.h"

namespace report {

namespace {

constexpr long long MAX_COUNT = 1'000'000'000;
// A day: past that the figure is a typing error, not an answer time.
constexpr int MAX_TENTHS = 864'000;

constexpr std::string_view PLAYERS_HEADER = "started_at,player";
constexpr std::string_view PLAYERS_SESSION_COLUMN = ",session";

// A decimal integer as the logs write it: no sign, no leading zero.
std::optional<long long> integer(std::string_view text, long long low, long long high) {
    // 19 digits is the longest a long long can have; a 19-digit number that is still too large is
    // caught by from_chars as an error.
    if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // Comparing ptr with end refuses trailing characters, as in "12x". The test for a minus sign
    // is needed beside the range, because "-0" parses to 0 and would pass a low bound of 0.
    if (error != std::errc() || ptr != end || value < low || value > high || text[0] == '-') return std::nullopt;
    return value;
}

// "12" or "12.3": seconds as tenths.
std::optional<int> tenths(std::string_view text) {
    const std::size_t dot = text.find('.');
    // Without a dot, find gives npos and substr takes the whole text.
    const auto seconds = integer(text.substr(0, dot), 0, MAX_TENTHS / 10);
    if (!seconds) return std::nullopt;
    long long value = *seconds * 10;
    if (dot != std::string_view::npos) {
        const std::string_view fraction = text.substr(dot + 1);
        // Exactly one digit must follow the dot, so "12." and "12.34" are refused, while "12.3"
        // gives 120 + 3 = 123.
        if (fraction.size() != 1 || fraction[0] < '0' || fraction[0] > '9') return std::nullopt;
        value += fraction[0] - '0';
    }
    // The limit on whole seconds lets 86400 through, so a fraction can still go past the day:
    // "86400.5" makes 864005 and is refused here.
    if (value > MAX_TENTHS) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

bool is_header(LogKind kind, std::string_view line) {
    switch (kind) {
        case LogKind::players:
            // The session column is optional, so it is cut off before comparing and both header
            // forms match. Only this function's own view of the line is shortened.
            if (line.ends_with(PLAYERS_SESSION_COLUMN)) line.remove_suffix(PLAYERS_SESSION_COLUMN.size());
            return line == PLAYERS_HEADER;
        case LogKind::sessions:
            return line == logs::SESSION_LOG_HEADER;
        case LogKind::answers: {
            // Every line passes here: the headers are made once.
            static const std::vector<std::string> headers = [] {
                std::vector<std::string> all;
                for (std::size_t n = logs::ANSWER_LOG_FIRST_FIELDS; n <= logs::ANSWER_LOG_FIELDS; ++n) {
                    all.push_back(logs::answer_log_header(n));
                }
                return all;
            }();
            // A quick way out for data lines before the full comparison. It relies on the header
            // with the fewest fields being the shortest and on each header beginning with 'g'; the
            // length is tested first so that line[0] exists.
            if (line.size() < headers.front().size() || line[0] != 'g') return false;
            return std::find(headers.begin(), headers.end(), line) != headers.end();
        }
    }
    return false;
}

std::optional<SessionRow> session_row(const CsvFields& f, const Vocabulary& vocabulary) {
    if (f.size() != 12 || f[0] != vocabulary.game_key) return std::nullopt;
    if (f[1] != "completed" && f[1] != "stopped") return std::nullopt;
    const auto started = parse_local_time(f[2]);
    const auto ended = parse_local_time(f[3]);
    if (!started || !ended || f[5].empty()) return std::nullopt;
    // A clock set back during a session gives a negative duration; it is written as it was.
    const bool negative = f[4].size() > 1 && f[4][0] == '-';
    const auto duration = integer(negative ? f[4].substr(1) : f[4], 0, MAX_COUNT);
    if (!duration) return std::nullopt;
    // All six counters must be well formed for the row to count, though only the second and third
    // are kept.
    long long counters[6];
    for (std::size_t i = 0; i < 6; ++i) {
        const auto value = integer(f[6 + i], 0, MAX_COUNT);
        if (!value) return std::nullopt;
        counters[i] = *value;
    }
    return SessionRow{*started, *ended, f[1] == "completed", negative ? -*duration : *duration, counters[1],
                      counters[2]};
}

std::optional<AnswerRow> answer_row(const CsvFields& f, const Vocabulary& vocabulary) {
    // Rows may have any width between the two limits; the optional fields at the end are read
    // further down, each only when the row reaches that far.
    if (f.size() < logs::ANSWER_LOG_FIRST_FIELDS || f.size() > logs::ANSWER_LOG_FIELDS ||
        f[0] != vocabulary.game_key) {
        return std::nullopt;
    }
    const auto started = parse_local_time(f[1]);
    // The answer's time is only checked for its form here; its value is read below, for rows that
    // have a session field.
    if (!started || !is_local_time_text(f[2])) return std::nullopt;
    const auto level = integer(f[3], 1, vocabulary.levels);
    // A check-up's round is longer than a level: its mode, read below, says.
    const auto question = integer(f[4], 1, std::max(vocabulary.questions_per_level, vocabulary.checkup_questions));
    if (!level || !question || f[5].empty()) return std::nullopt;
    const auto mood = vocabulary.mood_index(f[6]);
    const auto chosen = vocabulary.mood_index(f[8]);
    if (!mood || !chosen) return std::nullopt;
    if (f[9] != "1" && f[9] != "0") return std::nullopt;
    const bool correct = f[9] == "1";
    // The mark must agree with the two moods; a row that contradicts itself is dropped rather than
    // corrected.
    if (correct != (*mood == *chosen)) return std::nullopt;
    const auto time = tenths(f[10]);
    if (!time) return std::nullopt;

    // The moods offered, each once, the one shown and the one chosen among them.
    unsigned offered = 0;
    int count = 0;
    std::string_view rest = f[7];
    while (true) {
        const std::size_t cut = rest.find(logs::ANSWER_OPTIONS_SEPARATOR);
        const auto option = vocabulary.mood_index(rest.substr(0, cut));
        // Each mood sets the bit of its index, so a bit already set means a repeated option.
        // Indexes 0, 2 and 3 give 1 + 4 + 8 = 13. The indexes must stay below the number of bits
        // in an unsigned.
        if (!option || (offered & (1u << *option)) != 0) return std::nullopt;
        offered |= 1u << *option;
        count += 1;
        if (cut == std::string_view::npos) break;
        // Skips the option and its separator, which must therefore be a single character.
        rest.remove_prefix(cut + 1);
    }
    // With fewer than two options there was no choice to make, and the bits show whether both
    // moods were really on offer.
    if (count < 2 || (offered & (1u << *mood)) == 0 || (offered & (1u << *chosen)) == 0) return std::nullopt;

    // The last values stand for fields a shorter row lacks: no player, no session, strength 100,
    // and not a check-up.
    AnswerRow row{*started, static_cast<int>(*level), static_cast<int>(*question), *mood, *chosen, count, correct,
                  *time, std::nullopt, std::nullopt, {}, 100, false};
    if (f.size() > logs::ANSWER_LOG_PLAYER_FIELD) row.player = f[logs::ANSWER_LOG_PLAYER_FIELD];
    if (f.size() > logs::ANSWER_LOG_SESSION_FIELD) {
        const std::string_view session = f[logs::ANSWER_LOG_SESSION_FIELD];
        const auto answered = parse_local_time(f[2]);
        // A session field that is present must be filled and come with a readable answer time; an
        // empty player field, by contrast, is let through.
        if (session.empty() || !answered) return std::nullopt;
        row.session = session;
        row.answered_at = *answered;
    }
    if (f.size() > logs::ANSWER_LOG_STRENGTH_FIELD) {
        const auto strength = integer(f[logs::ANSWER_LOG_STRENGTH_FIELD], 0, 100);
        if (!strength) return std::nullopt;
        row.strength = static_cast<int>(*strength);
    }
    if (f.size() > logs::ANSWER_LOG_MODE_FIELD) {
        const std::string_view mode = f[logs::ANSWER_LOG_MODE_FIELD];
        // An unknown mode refuses the row, so it cannot slip in as training.
        if (mode != logs::ANSWER_MODE_TRAINING && mode != logs::ANSWER_MODE_CHECKUP) return std::nullopt;
        row.checkup = mode == logs::ANSWER_MODE_CHECKUP;
    }
    // Now that the mode is known, a training row is held to the shorter limit.
    if (!row.checkup && row.question > vocabulary.questions_per_level) return std::nullopt;
    // True for every training row; in a check-up it is false only for the vocabulary's untrained
    // person.
    row.trained_person = !row.checkup || f[5] != vocabulary.untrained_person;
    return row;
}

std::optional<PlayerRow> player_row(const CsvFields& f) {
    // A name is required here, unlike in answer rows, where the player may be absent or empty.
    if ((f.size() != 2 && f.size() != 3) || f[1].empty()) return std::nullopt;
    const auto started = parse_local_time(f[0]);
    if (!started) return std::nullopt;
    PlayerRow row{*started, f[1], std::nullopt};
    if (f.size() == 3) {
        // A third column that is there but empty makes the row malformed; only a two-column row
        // means "no session".
        if (f[2].empty()) return std::nullopt;
        row.session = f[2];
    }
    return row;
}

}  // namespace report
