#include "report/csv_reader.h"

#include "formats/csv.h"

namespace report {

void LineSplitter::drop_byte_order_mark(std::string_view& line) {
    // A spreadsheet that saved the file again may have put a byte-order mark first.
    if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    at_file_start_ = false;
}

void LineSplitter::skip_overlong() {
    overlong_ += 1;
    skipping_ = true;
    at_file_start_ = false;
    std::string().swap(carry_);  // its memory too
}

bool LineSplitter::finish() {
    // An overlong last line was counted already, torn or not.
    const bool torn = !skipping_ && !carry_.empty() && carry_ != "\xEF\xBB\xBF";
    carry_.clear();
    at_file_start_ = true;
    skipping_ = false;
    return torn;
}

bool CsvFields::split(std::string_view line) {
    fields_.clear();
    unquoted_.clear();
    // Unquoted text is never longer than its line: the views into it stay put.
    if (unquoted_.capacity() < line.size()) unquoted_.reserve(line.size());
    std::size_t i = 0;
    while (true) {
        if (i < line.size() && line[i] == '"') {
            // Quoted: up to the quote that is not doubled, then a comma or the end.
            const std::size_t start = unquoted_.size();
            ++i;
            while (true) {
                if (i >= line.size()) return false;
                const std::size_t quote = line.find('"', i);
                if (quote == std::string_view::npos) return false;
                unquoted_.append(line.substr(i, quote - i));
                if (quote + 1 < line.size() && line[quote + 1] == '"') {
                    unquoted_ += '"';
                    i = quote + 2;
                    continue;
                }
                i = quote + 1;
                break;
            }
            std::string_view field = std::string_view(unquoted_).substr(start);
            // The quote that kept a spreadsheet from running the cell is not the cell's.
            if (!field.empty() && field[0] == '\'' && formats::spreadsheet_guarded(field.substr(1))) {
                field.remove_prefix(1);
            }
            fields_.push_back(field);
            if (i < line.size() && line[i] != ',') return false;
        } else {
            std::size_t comma = line.find(',', i);
            if (comma == std::string_view::npos) comma = line.size();
            const std::string_view bare = line.substr(i, comma - i);
            if (bare.find('"') != std::string_view::npos) return false;
            fields_.push_back(bare);
            i = comma;
        }
        if (i >= line.size()) return true;
        ++i;  // line[i - 1] is a comma
    }
}

}  // namespace report
