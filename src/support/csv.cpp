/*
 * Turns field values into CSV lines and takes such a line apart again. Writing quotes each field
 * as needed and adds CR LF, while reading expects that line end to be gone already. A line with
 * broken quoting is refused as a whole rather than returned in part.
 */
#include "support/csv.h"

#include <algorithm>

namespace support {

std::string csv_field(std::string_view value) {
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
    std::string quoted = "\"";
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
    // The bound takes in i == line.size() so that a trailing comma still yields its empty last
    // field: "a," gives two fields, and an empty line gives one empty field.
    while (i <= line.size()) {
        std::string& field = fields.back();
        if (i < line.size() && line[i] == '"') {
            // Quoted: up to the quote that is not doubled, then a comma or the end.
            ++i;
            while (true) {
                if (i >= line.size()) return std::nullopt;
                if (line[i] == '"') {
                    // Two quotes in a row stand for one, the reverse of csv_field: "5"" pipe"
                    // reads back as 5" pipe.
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

}  // namespace support
