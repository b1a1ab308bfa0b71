#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "report/workbook_tables.h"

// A spreadsheet file (.xlsx) written sheet by sheet and row by row, so that
// years of answers never sit in memory whole. Where the build has no xlsx
// library (workbook_none.cpp) nothing is written and `available` is false.
namespace game {

class WorkbookWriter {
public:
    static bool available();

    explicit WorkbookWriter(const std::filesystem::path& file);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Starts the next sheet with its header row; false when it cannot be made.
    bool begin_sheet(const report::SheetHead& head);
    // A row below the last one of the current sheet; false when the sheet is full.
    bool add_row(const std::vector<report::Cell>& cells);
    // Writes the file; false when it could not be written.
    bool close();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace game
