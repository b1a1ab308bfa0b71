#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "report/workbook_tables.h"

// A spreadsheet file (.xlsx) made sheet by sheet and row by row, so that
// years of answers never sit in memory as rows; the finished file's bytes
// are handed back for the caller to put in place as it puts every file.
// Where the build has no xlsx library (workbook_none.cpp) `available` is false.
namespace game {

class WorkbookWriter {
public:
    static bool available();

    WorkbookWriter();
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Starts the next sheet with its header row; false when it cannot be made.
    bool begin_sheet(const report::SheetHead& head);
    // A row below the last one of the current sheet; false when the sheet is full.
    bool add_row(const std::vector<report::Cell>& cells);
    // The finished workbook; nothing when it could not be made.
    std::optional<std::string> finish();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace game
