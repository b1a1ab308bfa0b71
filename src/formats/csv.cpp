/*
 * Turns lists of strings into CSV lines and splits such lines again. On the way out, csv_line
 * passes each field to csv_field, which asks spreadsheet_guarded whether a single quote must go in
 * front. On the way in, split_csv_line asks the same function before it takes that quote off. A
 * change to the guarding rule therefore affects both directions, and also how lines written
 * earlier are read.
 */
#include "formats/csv.h"

#include <algorithm>

namespace formats {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "-2" or "-2.5": a number, which a spreadsheet shows as one and never runs.
bool is_negative_number(std::string_view value) {
    // i starts past the minus sign, and digits() moves it over a run of digits, failing on an
    // empty run. "-2.5" takes it to 2, past the point, then to 4, the end; "-", "-.5", "-2." and
    // "-2+3" all fail.
    std::size_t i = 1;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < value.size() && is_digit(value[i])) ++i;
        return i > start;
    };
    if (value.empty() || value[0] != '-' || !digits()) return false;
    if (i < value.size() && value[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    return i == value.size();
}

}  // namespace

bool spreadsheet_guarded(std::string_view value) {
    // A value that begins with single quotes before such a character gets
    // one more too: reading then always takes exactly one away.
    const std::size_t first = value.find_first_not_of('\'');
    if (first == std::string_view::npos) return false;
    const char c = value[first];
    if (c != '=' && c != '+' && c != '-' && c != '@' && c != '\t' && c != '\r') return false;
    // The single quotes are skipped for this test too, so '-2 is left unguarded just as -2 is.
    return !is_negative_number(value.substr(first));
}

std::string csv_field(std::string_view value) {
    const bool guarded = spreadsheet_guarded(value);
    if (!guarded && value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
    // The value =a"b is written as "'=a""b".
    std::string quoted = guarded ? "\"'" : "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string csv_line(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += csv_field(fields[i]);
    }
    line += "\r\n";
    return line;
}

std::optional<std::vector<std::string>> split_csv_line(std::string_view line) {
    std::vector<std::string> fields(1);
    std::size_t i = 0;
    // i may equal line.size() here: an empty line still gives one empty field, and "a," gives two,
    // the second empty.
    while (i <= line.size()) {
        std::string& field = fields.back();
        if (i < line.size() && line[i] == '"') {
            // Quoted: up to the quote that is not doubled, then a comma or the end.
            ++i;
            while (true) {
                if (i >= line.size()) return std::nullopt;
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            // Only a quote before a guarded value goes: '=x becomes =x and ''=x becomes '=x, while
            // a quoted 'tis keeps its own.
            if (!field.empty() && field[0] == '\'' && spreadsheet_guarded(std::string_view(field).substr(1))) {
                field.erase(0, 1);
            }
            if (i < line.size() && line[i] != ',') return std::nullopt;
        } else {
            const std::size_t comma = std::min(line.find(',', i), line.size());
            const std::string_view bare = line.substr(i, comma - i);
            if (bare.find('"') != std::string_view::npos) return std::nullopt;
            field.assign(bare);
            i = comma;
        }
        if (i >= line.size()) break;
        fields.emplace_back();  // line[i] is a comma
        ++i;
    }
    return fields;
}

}  // namespace formats
