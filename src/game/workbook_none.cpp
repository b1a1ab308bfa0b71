#include "game/workbook_writer.h"

// This build has no xlsx library (the Windows and browser builds): the
// report program says so when asked for a workbook.
namespace game {

struct WorkbookWriter::State {};

bool WorkbookWriter::available() { return false; }
WorkbookWriter::WorkbookWriter() = default;
WorkbookWriter::~WorkbookWriter() = default;
bool WorkbookWriter::begin_sheet(const report::SheetHead&) { return false; }
bool WorkbookWriter::add_row(const std::vector<report::Cell>&) { return false; }
std::optional<std::string> WorkbookWriter::finish() { return std::nullopt; }

}  // namespace game
