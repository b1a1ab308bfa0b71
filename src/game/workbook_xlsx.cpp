#include <stdlib.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/workbook_writer.h"

// The workbook through libxlsxwriter, in its constant-memory mode: each row
// goes to a temporary file as it is written. The library writes the
// finished file by its name, so it is made in a folder of this program's
// own (mkdtemp: new, this user's alone), read back and the folder removed.
namespace game {

namespace {

// Excel's rows per sheet.
constexpr lxw_row_t MOST_ROWS = 1048576;

lxw_datetime datetime_of(const report::LocalTime& t) {
    return {t.date.year, t.date.month, t.date.day, t.hour, t.minute, static_cast<double>(t.second)};
}

const char* number_format(report::CellFormat format) {
    switch (format) {
        case report::CellFormat::whole: return "0";
        case report::CellFormat::tenth: return "0.0";
        case report::CellFormat::thousandth: return "0.000";
        case report::CellFormat::date_time: return "yyyy-mm-dd hh:mm:ss";
        case report::CellFormat::date: return "yyyy-mm-dd";
        case report::CellFormat::text:
        case report::CellFormat::general: break;
    }
    return nullptr;
}

}  // namespace

struct WorkbookWriter::State {
    std::filesystem::path folder;
    std::string folder_text;  // the library keeps a pointer to it
    lxw_workbook* book = nullptr;
    lxw_format* header = nullptr;
    lxw_worksheet* sheet = nullptr;
    std::vector<lxw_format*> formats;  // of the current sheet's columns
    lxw_row_t row = 0;
    bool failed = false;
};

bool WorkbookWriter::available() { return true; }

WorkbookWriter::WorkbookWriter() : state_(std::make_unique<State>()) {
    std::error_code error;
    std::string folder = (std::filesystem::temp_directory_path(error) / "ondari_workbook_XXXXXX").string();
    if (error || ::mkdtemp(folder.data()) == nullptr) {
        state_->failed = true;
        return;
    }
    state_->folder = folder;
    state_->folder_text = folder;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = state_->folder_text.data();  // the rows' own temporary files too
    options.use_zip64 = LXW_TRUE;    // a centre's years of answers may pass 4 GB unpacked
    const std::string name = (state_->folder / "workbook.xlsx").string();
    state_->book = workbook_new_opt(name.c_str(), &options);
    if (!state_->book) {
        state_->failed = true;
        return;
    }
    state_->header = workbook_add_format(state_->book);
    format_set_bold(state_->header);
    format_set_text_wrap(state_->header);
}

WorkbookWriter::~WorkbookWriter() {
    // A workbook never finished writes no file but must still be freed.
    if (state_->book) lxw_workbook_free(state_->book);
    std::error_code error;
    if (!state_->folder.empty()) std::filesystem::remove_all(state_->folder, error);
}

bool WorkbookWriter::begin_sheet(const report::SheetHead& head) {
    State& s = *state_;
    if (s.failed) return false;
    s.sheet = workbook_add_worksheet(s.book, head.name.c_str());
    if (!s.sheet) {
        s.failed = true;
        return false;
    }
    s.formats.clear();
    for (std::size_t c = 0; c < head.columns.size(); ++c) {
        const report::SheetColumn& column = head.columns[c];
        lxw_format* format = nullptr;
        if (const char* spelled = number_format(column.format)) {
            format = workbook_add_format(s.book);
            format_set_num_format(format, spelled);
        }
        s.formats.push_back(format);
        const auto col = static_cast<lxw_col_t>(c);
        worksheet_set_column(s.sheet, col, col, column.width, nullptr);
        worksheet_write_string(s.sheet, 0, col, column.header.c_str(), s.header);
    }
    worksheet_freeze_panes(s.sheet, 1, 0);
    s.row = 1;
    return true;
}

bool WorkbookWriter::add_row(const std::vector<report::Cell>& cells) {
    State& s = *state_;
    if (s.failed || !s.sheet || s.row >= MOST_ROWS) return false;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        lxw_format* format = c < s.formats.size() ? s.formats[c] : nullptr;
        const report::Cell& cell = cells[c];
        if (const auto* text = std::get_if<std::string>(&cell)) {
            worksheet_write_string(s.sheet, s.row, col, text->c_str(), nullptr);
        } else if (const auto* number = std::get_if<double>(&cell)) {
            worksheet_write_number(s.sheet, s.row, col, *number, format);
        } else if (const auto* time = std::get_if<report::LocalTime>(&cell); time && time->date.year < 1900) {
            // Before the spreadsheet's first day: kept as the log writes it.
            worksheet_write_string(s.sheet, s.row, col, report::local_time_text(*time).c_str(), nullptr);
        } else if (time) {
            lxw_datetime when = datetime_of(*time);
            worksheet_write_datetime(s.sheet, s.row, col, &when, format);
        } else if (const auto* day = std::get_if<report::Date>(&cell); day && day->year < 1900) {
            worksheet_write_string(s.sheet, s.row, col, report::iso_date(*day).c_str(), nullptr);
        } else if (day) {
            lxw_datetime when = datetime_of({*day, 0, 0, 0});
            worksheet_write_datetime(s.sheet, s.row, col, &when, format);
        }
    }
    s.row += 1;
    return true;
}

std::optional<std::string> WorkbookWriter::finish() {
    State& s = *state_;
    if (!s.book) return std::nullopt;
    const lxw_error error = workbook_close(s.book);
    s.book = nullptr;
    if (s.failed || error != LXW_NO_ERROR) return std::nullopt;
    std::ifstream in(s.folder / "workbook.xlsx", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return std::nullopt;
    return bytes;
}

}  // namespace game
