#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "report/tally.h"

// ondari-report --xlsx: the report's tables as a workbook for the staff who
// work in a spreadsheet. The answers of the period are read from the answer
// logs once more, a chunk at a time, straight into their sheet.
namespace game {

// The logs are read as the report reads them (report_files.h) and the
// workbook put in place as the page is: a new file renamed over the old,
// readable by this user alone when private_file. False, said on `err`, when
// it could not be written or this build cannot write one.
bool write_report_workbook(const std::filesystem::path& file, const report::Tally& tally,
                           const std::vector<std::filesystem::path>& folders, bool private_file, std::ostream& err);

}  // namespace game
