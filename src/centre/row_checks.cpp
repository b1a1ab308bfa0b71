/*
 * Turns the text a device sends into typed rows, or into one error for the whole batch.
 * parse_batch cuts the text into lines and gives them to parse_row, which chooses the checks by
 * the row's kind and writes the accepted fields out again as a CSV line. The checks are yes-or-no
 * functions on a field's text and change nothing. Session and player rows are checked against a
 * table of columns, answer rows by column index, because their number of fields may vary.
 */
#include "centre/row_checks.h"

#include <charconv>
#include <functional>
#include <optional>

#include "gamedata/identity.h"
#include "logs/answer_log_format.h"
#include "formats/csv.h"
#include "logs/shared_session_logger.h"

namespace centre {

namespace {

using Check = std::function<bool(std::string_view)>;

// True for empty text, so callers that need content must test the length themselves.
bool all_of(std::string_view text, bool (*ok)(char)) {
    for (char c : text)
        if (!ok(c)) return false;
    return true;
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Lower case only, the form to_hex in secrets.cpp writes, so an id has a single spelling and can
// be compared as text.
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f'); }
bool is_key_char(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }

// Checks the shape, not the calendar. The fixed width is what lets resident_state compare times as
// plain text.
bool is_time(std::string_view t) {
    // 2025-03-14T10:02:05
    if (t.size() != 19) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // The '0' stands for any digit at that place; the other characters must match exactly.
        const char want = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : i == 13 || i == 16 ? ':' : '0';
        if (want == '0' ? !is_digit(t[i]) : t[i] != want) return false;
    }
    return true;
}

// Makes a check for whole numbers from low to high, both included. The bounds are copied into the
// returned function, so it can outlive this call. With 1 to 1000, "7" passes, while "07", "7x",
// "+7" and "1001" are refused.
Check integer(long long low, long long high) {
    return [low, high](std::string_view text) {
        long long value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return !text.empty() && error == std::errc() && end == text.data() + text.size() && value >= low &&
               value <= high && !(text.size() > 1 && text[0] == '0');
    };
}

bool is_key(std::string_view text) { return !text.empty() && text.size() <= 32 && all_of(text, is_key_char); }

bool is_mood(std::string_view text) {
    for (const gamedata::Mood& mood : gamedata::MOODS)
        if (mood.key == text) return true;
    return false;
}

// A list of two or more moods, and no more than MOODS holds. On the last part find gives npos, so
// substr takes the rest of the text; a single mood ends there with count 1 and is refused.
bool is_moods(std::string_view text) {
    int count = 0;
    while (true) {
        const std::size_t end = text.find(logs::ANSWER_OPTIONS_SEPARATOR);
        if (!is_mood(text.substr(0, end))) return false;
        if (++count > static_cast<int>(gamedata::MOODS.size())) return false;
        if (end == std::string_view::npos) return count >= 2;
        text.remove_prefix(end + 1);
    }
}

// One to seven digits, a dot and one digit. "12.5" has its dot at 2 and size 4, so it passes;
// "12.50" and ".5" do not. The size test also makes text.back() the character right after the dot.
bool is_tenths(std::string_view text) {
    const std::size_t dot = text.find('.');
    return dot != std::string_view::npos && dot >= 1 && dot <= 7 && text.size() == dot + 2 &&
           all_of(text.substr(0, dot), is_digit) && is_digit(text.back());
}

bool is_game(std::string_view text) { return text == gamedata::GAME_KEY; }

// The mode column's two words.
bool is_mode(std::string_view text) {
    return text == logs::ANSWER_MODE_TRAINING || text == logs::ANSWER_MODE_CHECKUP;
}

struct Column {
    std::string_view name;
    Check check;
};

// The order is the order of the fields in the row, since check_fields pairs them by position. The
// table is built at the first call and shared afterwards.
const std::vector<Column>& session_columns() {
    static const std::vector<Column> columns = {
        {"game", is_game},
        {"status", is_key},
        {"started_at", is_time},
        {"ended_at", is_time},
        {"duration_seconds", integer(-10'000'000, 1'000'000'000)},
        {"language", is_key},
        {"levels_cleared", integer(0, 100'000)},
        {"correct_actions", integer(0, 100'000)},
        {"wrong_actions", integer(0, 100'000)},
        {"hints_used", integer(0, 100'000)},
        {"restarts", integer(0, 100'000)},
        {"score", integer(0, 100'000)},
    };
    return columns;
}

// The index counts the answer log's columns from 0, without the row's kind.
Check answer_check(std::size_t index) {
    switch (index) {
        case 0: return is_game;
        case 1:
        case 2: return is_time;
        case 3:
        case 4: return integer(1, 1000);
        case 5: return is_key;
        case 6:
        case 8: return is_mood;
        case 7: return is_moods;
        case 9: return [](std::string_view t) { return t == "0" || t == "1"; };
        case 10: return is_tenths;
        case logs::ANSWER_LOG_PLAYER_FIELD: return [](std::string_view t) { return t.empty() || is_resident_id(t); };
        case logs::ANSWER_LOG_SESSION_FIELD: return is_session_id;
        // The face's strength in whole percent: 0 (the face at rest) to 100.
        case logs::ANSWER_LOG_STRENGTH_FIELD: return integer(0, 100);
        case logs::ANSWER_LOG_MODE_FIELD: return is_mode;
        // A column with no case above is refused, so a new log column needs its check here before
        // devices can send it.
        default: return [](std::string_view) { return false; };
    }
}

std::string where(std::size_t line, std::string_view column) {
    return "line " + std::to_string(line) + ", column " + std::string(column);
}

// The row's fields after the kind, checked; the error names the line and column.
std::optional<BatchError> check_fields(const std::vector<std::string>& fields, std::size_t first,
                                       const std::vector<Column>& columns, std::size_t line) {
    // The subtraction is unsigned, so first must not exceed the number of fields. parse_row sees
    // to it: a session row has at least two fields by then, a player row at least one.
    if (fields.size() - first != columns.size())
        return BatchError{"line " + std::to_string(line) + ": " + std::to_string(columns.size()) +
                          " fields expected after the row's kind and id"};
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (!columns[i].check(fields[first + i])) return BatchError{where(line, columns[i].name) + ": not valid"};
    return std::nullopt;
}

std::vector<std::string> tail(const std::vector<std::string>& fields, std::size_t first) {
    return {fields.begin() + static_cast<std::ptrdiff_t>(first), fields.end()};
}

std::variant<Row, BatchError> parse_row(std::string_view text, std::size_t number) {
    const auto split = formats::split_csv_line(text);
    if (!split || split->empty()) return BatchError{"line " + std::to_string(number) + ": not a CSV line"};
    const std::vector<std::string>& fields = *split;
    const std::string& kind = fields[0];
    if (kind == "session") {
        // The session id is checked apart from the table because it is not one of the session
        // log's own columns. It goes into Row::session and is left out of the line.
        if (fields.size() < 2 || !is_session_id(fields[1])) return BatchError{where(number, "session") + ": not valid"};
        if (auto error = check_fields(fields, 2, session_columns(), number)) return *error;
        return Row{RowKind::session, fields[1], {}, formats::csv_line(tail(fields, 2))};
    }
    if (kind == "answer") {
        // The count leaves out the kind. Its lower bound makes sure the player and session fields
        // can be read below, its upper bound keeps i within the log's columns.
        const std::size_t count = fields.size() - 1;
        if (count < logs::ANSWER_LOG_SESSION_FIELD + 1 || count > logs::ANSWER_LOG_FIELDS)
            return BatchError{"line " + std::to_string(number) + ": " + std::to_string(logs::ANSWER_LOG_SESSION_FIELD + 1) +
                              " to " + std::to_string(logs::ANSWER_LOG_FIELDS) + " answer fields expected"};
        for (std::size_t i = 0; i < count; ++i)
            if (!answer_check(i)(fields[i + 1]))
                return BatchError{where(number, logs::ANSWER_LOG_COLUMNS[i]) + ": not valid"};
        // The log's field numbers are one too low here, as the kind stands in front.
        return Row{RowKind::answer, fields[1 + logs::ANSWER_LOG_SESSION_FIELD],
                   fields[1 + logs::ANSWER_LOG_PLAYER_FIELD], formats::csv_line(tail(fields, 1))};
    }
    if (kind == "player") {
        static const std::vector<Column> columns = {
            {"started_at", is_time}, {"player", is_resident_id}, {"session", is_session_id}};
        if (auto error = check_fields(fields, 1, columns, number)) return *error;
        // The fields are kind, started_at, player, session, so the session is field 3 and the
        // player field 2.
        return Row{RowKind::player, fields[3], fields[2], formats::csv_line(tail(fields, 1))};
    }
    return BatchError{"line " + std::to_string(number) + ": the row's kind is not session, answer or player"};
}

}  // namespace

bool is_resident_id(std::string_view text) { return text.size() == 8 && all_of(text, is_hex); }
bool is_session_id(std::string_view text) { return text.size() == 32 && all_of(text, is_hex); }
bool is_time_text(std::string_view text) { return is_time(text); }

// Stops at the first error and returns it without the rows read so far, so a caller never gets
// part of a batch.
std::variant<std::vector<Row>, BatchError> parse_batch(std::string_view body) {
    std::vector<Row> rows;
    std::size_t number = 0;
    while (!body.empty()) {
        const std::size_t end = body.find('\n');
        std::string_view line = body.substr(0, end);
        // A last line without a line feed is still read; the body is then empty and the loop ends.
        body = end == std::string_view::npos ? std::string_view{} : body.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        // Tested before the row is parsed: exactly 5000 rows pass, and one more line with content
        // refuses the batch.
        if (rows.size() == MAX_BATCH_ROWS)
            return BatchError{"more than " + std::to_string(MAX_BATCH_ROWS) + " rows in one batch"};
        auto row = parse_row(line, number);
        if (auto* error = std::get_if<BatchError>(&row)) return *error;
        rows.push_back(std::move(std::get<Row>(row)));
    }
    if (rows.empty()) return BatchError{"the batch holds no rows"};
    return rows;
}

}  // namespace centre
