/*
 * Turns a tally into a spreadsheet file: the people, sessions and check-ups tables first, then an
 * answers sheet streamed from each folder's answer log. The tally has to be filled beforehand,
 * since it supplies the period that filters the answer rows and the session names that label them.
 * The sheets go through one writer in order, and the target file is touched only once the finished
 * bytes are in hand.
 */
#include "game/report_workbook.h"

#include "game/report_files.h"
#include "game/report_source.h"
#include "game/workbook_writer.h"
#include "os/file_path.h"
#include "report/csv_reader.h"
#include "report/log_rows.h"

namespace game {

namespace {

constexpr std::size_t CHUNK_BYTES = 1 << 20;

// A false from any row gives up the table, and with it the whole workbook; only the answers sheet
// may be cut short.
bool write_table(WorkbookWriter& book, const report::SheetTable& table) {
    if (!book.begin_sheet(table.head)) return false;
    for (const auto& row : table.rows) {
        if (!book.add_row(row)) return false;
    }
    return true;
}

// The answer rows of the period, in file order; false once the sheet is full.
bool write_answers(WorkbookWriter& book, const report::Tally& tally, const std::filesystem::path& folder,
                   std::vector<char>& buffer) {
    // Made anew for each folder, so nothing left over from one log runs into the next.
    report::LineSplitter lines;
    report::CsvFields fields;
    bool room = true;
    const auto on_line = [&](std::string_view line) {
        // Once the sheet is full the rest of the log is still read, but its lines are dropped here
        // before any parsing.
        if (!room || line.empty() || report::is_header(report::LogKind::answers, line) || !fields.split(line)) return;
        const auto row = report::answer_row(fields, tally.vocabulary());
        if (!row || !tally.period().contains(row->started_at.date)) return;
        // The row's own player column names its person, as the tally counts it.
        const std::string_view name =
            row->player && !row->player->empty() ? *row->player : tally.name_of_session(row->started_at);
        room = book.add_row(report::answer_cells(*row, name, tally.vocabulary()));
    };
    // What the report could not read (said on stderr already) is not in the sheet either.
    read_log_file(answer_log_file(folder), folder, buffer,
                  [&](std::string_view bytes) { lines.feed(bytes, on_line); });
    return room;
}

}  // namespace

bool write_report_workbook(const std::filesystem::path& file, const report::Tally& tally,
                           const std::vector<std::filesystem::path>& folders, bool private_file, std::ostream& err) {
    if (!WorkbookWriter::available()) {
        err << "ondari-report: this build cannot write a workbook (--xlsx)\n";
        return false;
    }
    const report::Summary summary = report::summarize(tally);
    bool full = false;
    std::optional<std::string> bytes;
    {
        // The block ends the writer's life, and with it its temporary folder, before the report
        // file is written.
        WorkbookWriter book;
        std::vector<char> buffer(CHUNK_BYTES);
        // The order matters: rows go to the sheet begun last, so the answers sheet must be begun
        // after the three tables.
        bool made = write_table(book, report::people_table(summary)) && write_table(book, report::sessions_table(tally)) &&
                    write_table(book, report::checkups_table(summary)) && book.begin_sheet(report::answers_head());
        for (const std::filesystem::path& folder : folders) {
            if (made && !full) full = !write_answers(book, tally, folder, buffer);
        }
        // Called even after a failed table; the next line then discards the result.
        bytes = book.finish();
        if (!made) bytes.reset();
    }
    // A true result from write_new_file means failure, and without bytes it is not called at all.
    if (!bytes || write_new_file(file, *bytes, private_file)) {
        err << "ondari-report: cannot write " << os::utf8_text(file) << "\n";
        return false;
    }
    // A full sheet is only a warning: the workbook is kept and the call succeeds.
    if (full) err << "ondari-report: the answers sheet is full; the later answers are not in the workbook\n";
    return true;
}

}  // namespace game
