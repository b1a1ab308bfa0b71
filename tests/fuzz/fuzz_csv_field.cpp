// Rows written with csv_field read back, through a plain RFC 4180 reader,
// as exactly the fields that went in: commas, quotes, CR and LF included,
// with one single quote before a cell that a spreadsheet would run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "formats/csv.h"
#include "logs/shared_session_logger.h"

namespace {

using Record = std::vector<std::string>;

// Reads CR LF ended records; a quoted field may hold anything, a doubled
// quote standing for one. Nothing back when the text breaks the format.
bool read_csv(std::string_view text, std::vector<Record>& records) {
    std::size_t i = 0;
    while (i < text.size()) {
        Record record(1);
        while (true) {
            std::string& field = record.back();
            if (i < text.size() && text[i] == '"') {
                ++i;
                while (true) {
                    if (i >= text.size()) return false;
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field += text[i++];
                }
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"') return false;  // quotes only around a whole field
                    field += text[i++];
                }
            }
            if (i < text.size() && text[i] == ',') {
                ++i;
                record.emplace_back();
                continue;
            }
            if (text.substr(i, 2) != "\r\n") return false;
            i += 2;
            break;
        }
        records.push_back(std::move(record));
    }
    return true;
}

}  // namespace

// Input: records split by 0x01, fields by 0x00; every other byte is field text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<Record> written(1, Record(1));
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\x01') {
            written.emplace_back(1);
        } else if (c == '\0') {
            written.back().emplace_back();
        } else {
            written.back().back() += c;
        }
    }

    std::string text;
    std::vector<Record> as_text = written;
    for (std::size_t r = 0; r < as_text.size(); ++r) {
        Record& record = as_text[r];
        std::string line;
        for (std::size_t f = 0; f < record.size(); ++f) {
            if (f > 0) line += ',';
            const std::string quoted = formats::csv_field(record[f]);
            const bool guarded = formats::spreadsheet_guarded(record[f]);
            const bool needs_quotes = guarded || record[f].find_first_of(",\"\r\n") != std::string::npos;
            FUZZ_CHECK(needs_quotes ? quoted.size() >= record[f].size() + 2 : quoted == record[f]);
            line += quoted;
            if (guarded) record[f].insert(0, 1, '\'');
        }
        // The game's own reader takes the guard away again.
        FUZZ_CHECK(formats::split_csv_line(line) == written[r]);
        text += line + "\r\n";
    }

    std::vector<Record> read;
    FUZZ_CHECK(read_csv(text, read));
    FUZZ_CHECK(read == as_text);
    return 0;
}
