#pragma once

#include <string_view>

#include "report/csv_reader.h"
#include "report/log_rows.h"
#include "report/tally.h"

// Reads the three files as they lie on disk or in the browser's storage,
// in chunks of any size, into a Tally. Anything that is not a whole,
// well-formed row of this game (a foreign header, a torn last line, wrong
// fields or numbers) is skipped and counted; the rest is counted in.
namespace report {

class LogReader {
public:
    explicit LogReader(Tally& tally) : tally_(tally) {}

    // The next bytes of a file of that kind; the players' files before the answer logs.
    void read(LogKind kind, std::string_view bytes);
    // That file has ended (the next bytes of its kind are another file's).
    void end_of_file(LogKind kind);
    // A whole file at once.
    void read_file(LogKind kind, std::string_view text) {
        read(kind, text);
        end_of_file(kind);
    }

private:
    void line(LogKind kind, std::string_view text);

    Tally& tally_;
    LineSplitter lines_[3];
    CsvFields fields_;
};

// A residents' list (support/resident_list.h): who each id in the logs is.
// Read before the logs.
void read_residents(std::string_view text, Tally& tally);

// The three files' texts and the residents' list (any may be empty: not
// written yet), counted for the period.
struct LogTexts {
    std::string_view players;
    std::string_view sessions;
    std::string_view answers;
    std::string_view residents = {};
};
void read_logs(const LogTexts& texts, Tally& tally);

}  // namespace report
