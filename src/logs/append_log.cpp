#include "logs/append_log.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "logs/leftovers.h"
#include "logs/log_file.h"
#include "os/file_path.h"

namespace logs {

namespace {

using log_file::Failure;
using log_file::Status;

void report(std::string_view text) { std::cerr << "ondari: " << text << std::endl; }

}  // namespace

AppendLog::AppendLog(std::string file_name, std::string header, LogPlace place, std::string what,
                     std::string side_lock_name)
    : file_name_(std::move(file_name)),
      header_line_(std::move(header) + "\r\n"),
      place_(std::move(place)),
      what_(std::move(what)),
      side_lock_name_(std::move(side_lock_name)),
      journal_(file_name_) {}

AppendLog::~AppendLog() {
    if (journal_written_ || waiting_.empty()) return;
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        report("a row of the " + what_ + " " + os::utf8_text(path()) + " is lost: " + last_failure_);
    }
}

std::filesystem::path AppendLog::path() const {
    return (in_fallback_ ? *place_.fallback_dir : place_.dir) / file_name_;
}

std::vector<std::string> AppendLog::texts() const {
    std::vector<std::string> texts;
    std::vector<std::filesystem::path> folders{place_.dir};
    if (place_.fallback_dir && *place_.fallback_dir != place_.dir) folders.push_back(*place_.fallback_dir);
    for (const std::filesystem::path& folder : folders) {
        // A regular file only: a FIFO planted there would never end.
        std::error_code error;
        if (!std::filesystem::is_regular_file(folder / file_name_, error)) continue;
        std::ifstream in(folder / file_name_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        texts.push_back(std::move(text).str());
    }
    std::string waiting;
    for (const Waiting& row : waiting_) waiting += row.line;
    if (!waiting.empty()) texts.push_back(std::move(waiting));
    return texts;
}

void AppendLog::_switch_to_fallback(std::string_view reason) {
    in_fallback_ = true;
    if (!place_.chosen) return;
    // Said once for the folder, however many logs of the game live there.
    static std::set<std::string> announced;
    if (!announced.insert(os::utf8_text(place_.dir)).second) return;
    report(os::utf8_text(place_.dir) + " cannot be written (" + std::string(reason) + "); the logs are kept in " +
           os::utf8_text(*place_.fallback_dir));
}

std::optional<std::filesystem::path> AppendLog::_folder_for_rows(std::string& failure) {
    if (!in_fallback_) {
        // Made afresh every time: someone may have removed it while the game ran.
        const Status made = log_file::make_directories(place_.dir);
        if (!place_.fallback_dir) {
            if (made.ok()) return place_.dir;
            failure = "cannot create the folder " + os::utf8_text(place_.dir) + ": " + made.reason;
            return std::nullopt;
        }
        if (made.ok() && log_file::can_write_in(place_.dir)) return place_.dir;
        _switch_to_fallback(made.ok() ? "no permission" : made.reason);
    }
    const Status made = log_file::make_directories(*place_.fallback_dir);
    if (made.ok()) return place_.fallback_dir;
    failure = "cannot create the folder " + os::utf8_text(*place_.fallback_dir) + ": " + made.reason;
    return std::nullopt;
}

bool AppendLog::prepare() {
    std::string failure;
    if (_folder_for_rows(failure)) return true;
    report("the " + what_ + " " + failure);
    return false;
}

bool AppendLog::_append_one(const Waiting& row) {
    Status status;
    for (int round = 0; round < 3; ++round) {
        if (!_folder_for_rows(status.reason)) {
            status.failure = Failure::other;
            break;
        }
        const std::filesystem::path file = path();
        // A rewrite of a side file waits for this row, and this row for it.
        // Without the lock file (no resident was ever added here) the row
        // goes in all the same; a lock file that cannot be opened (another
        // user's, made before the folder was shared) keeps the row waiting.
        log_file::HeldLock side_lock;
        if (!side_lock_name_.empty()) {
            Status locked;
            side_lock = log_file::lock_side_files(file.parent_path() / side_lock_name_, false, locked);
            if (!side_lock.held() && locked.failure != Failure::missing) {
                status = {Failure::other, "cannot open the lock file " + side_lock_name_ + ": " + locked.reason};
                break;
            }
        }
        // A file made by another copy between our two steps is appended to;
        // one removed between them is made again.
        for (int tries = 0; tries < 3; ++tries) {
            status = log_file::append_to_existing(file, row.line, row.may_be_in_log);
            if (status.failure != Failure::missing) break;
            status = log_file::create_with(file, header_line_ + row.line);
            if (status.failure != Failure::exists) break;
        }
        if (status.ok()) return true;
        // The folder went away under us: made again in the next round.
        if (status.failure == Failure::missing) continue;
        if (status.failure != Failure::denied || in_fallback_ || !place_.fallback_dir) break;
        _switch_to_fallback(status.reason);
    }
    last_failure_ = status.reason;
    return false;
}

// Appends the rows that wait, oldest first, up to the first that the log
// does not take. True when none is left.
bool AppendLog::_flush() {
    std::size_t done = 0;
    while (done < waiting_.size() && _append_one(waiting_[done])) done += 1;
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(done));
    return waiting_.empty();
}

// Makes the journal hold what this copy still owes the log: beside the log,
// or, where that cannot be written, beside the log in the user's data
// folder. True when it does (or when nothing is owed and it is gone).
bool AppendLog::_save_journal(bool about_to_append) {
    std::vector<JournalRow> rows;
    for (const Waiting& row : waiting_) {
        const bool appending = about_to_append || row.may_be_in_log;
        rows.push_back({appending ? JournalRow::Kind::appending : JournalRow::Kind::waiting, row.line, {}});
    }
    if (open_row_) rows.push_back({JournalRow::Kind::open, *open_row_, open_session_});
    std::vector<std::filesystem::path> folders;
    std::string failure;
    if (auto folder = _folder_for_rows(failure)) folders.push_back(*folder);
    if (place_.fallback_dir && (folders.empty() || folders.front() != *place_.fallback_dir) &&
        log_file::make_directories(*place_.fallback_dir).ok()) {
        folders.push_back(*place_.fallback_dir);
    }
    journal_written_ = false;
    for (const std::filesystem::path& folder : folders) {
        if (!journal_.write(folder, rows)) {
            journal_written_ = true;
            return true;
        }
    }
    if (rows.empty()) journal_.write(place_.dir, rows);  // nothing owed: no journal anywhere
    return rows.empty();
}

// Each row's wait is said once, with where it waits.
void AppendLog::_report_waiting() {
    for (Waiting& row : waiting_) {
        if (row.reported) continue;
        row.reported = true;
        const std::optional<std::filesystem::path> journal = journal_.path();
        report("a row of the " + what_ + " " + os::utf8_text(path()) + " cannot be written now (" + last_failure_ +
               "); it waits " + (journal_written_ && journal ? "in " + os::utf8_text(*journal) : std::string("in memory")) +
               " and goes in later");
    }
}

bool AppendLog::append(std::string_view line) {
    // While rows wait, a new one joins them in the journal before it is
    // tried: should the copy end in between, it is in the journal or the log.
    const bool behind_others = !waiting_.empty();
    waiting_.push_back({std::string(line)});
    if (behind_others) _save_journal(true);
    const bool all_in = _flush();
    if (!all_in || behind_others || journal_.path()) _save_journal();
    _report_waiting();
    return all_in;
}

void AppendLog::keep_open_row(std::string_view line, std::string_view session) {
    open_row_ = std::string(line);
    open_session_ = session;
    _save_journal();
}

bool AppendLog::finish_open_row(std::string_view line) {
    // The final row takes the open row's place in the journal, marked as
    // being appended, before it is appended: a copy that ends in between
    // leaves it in the journal and perhaps in the log, and the next start
    // looks there before it appends it.
    open_row_.reset();
    waiting_.push_back({std::string(line)});
    _save_journal(true);
    const bool all_in = _flush();
    _save_journal();
    _report_waiting();
    return all_in;
}

void AppendLog::take_over_left_rows(const AmendOpenRow& amend) {
    // Folders that are not there hold no journal: nothing is made for them.
    std::vector<LeftJournal> left;
    for (const std::optional<std::filesystem::path>& folder : {std::optional(place_.dir), place_.fallback_dir}) {
        if (!folder) continue;
        for (LeftJournal& journal : take_left_journals(*folder, file_name_, journal_.copy_id(), report)) {
            for (JournalRow& row : journal.rows) {
                if (amend && !row.session.empty()) row.line = amend(row.line, row.session);
                const bool appending = row.kind == JournalRow::Kind::appending;
                // The same row in two journals: a copy took it over and
                // ended before the first journal went.
                const auto same = std::find_if(waiting_.begin(), waiting_.end(),
                                               [&](const Waiting& w) { return w.line == row.line; });
                if (same != waiting_.end()) {
                    same->may_be_in_log = same->may_be_in_log || appending;
                } else {
                    waiting_.push_back({row.line, appending, true});
                }
            }
            left.push_back(std::move(journal));
        }
    }
    // Hidden files of copies that ended while they made the log: the first
    // row of one may have gone in before its copy ended, or not at all.
    std::vector<Leftover> leftovers;
    for (const std::optional<std::filesystem::path>& folder : {std::optional(place_.dir), place_.fallback_dir}) {
        if (!folder) continue;
        for (Leftover& leftover : take_leftovers(*folder, file_name_)) {
            const std::string row = first_row_of(leftover, header_line_);
            const auto same = std::find_if(waiting_.begin(), waiting_.end(),
                                           [&](const Waiting& w) { return w.line == row; });
            if (row.empty()) {
                // Not a log's first row: a replacement half made, which goes.
            } else if (same == waiting_.end()) {
                waiting_.push_back({row, true, true});
            } else {
                same->may_be_in_log = true;
            }
            leftovers.push_back(std::move(leftover));
        }
    }
    if (left.empty() && leftovers.empty() && waiting_.empty()) return;
    // Ours before theirs go: a cut in between leaves the rows in two
    // journals, both marked as being appended, and the second look finds
    // each in the log already.
    const bool kept = _save_journal(true);
    const bool all_in = _flush();
    if (kept || all_in) {
        for (LeftJournal& journal : left) journal.discard();
        leftovers.clear();  // removes them
    }
    _save_journal();
    _report_waiting();
}

void AppendLog::retry() {
    if (waiting_.empty()) return;
    _save_journal(true);
    _flush();
    _save_journal();
    _report_waiting();
}

}  // namespace logs
