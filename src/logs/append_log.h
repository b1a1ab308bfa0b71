#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/csv.h"
#include "logs/journal.h"

// A CSV file that only ever grows by whole rows and is shared by every copy
// of the game that writes it (the session log, the answer log, any other
// log of the same kind). Every log of the game appends through it.
//
// A row is reported written only once it is on the disk. A row that cannot
// go in now (another program holds the file, the folder is away, the disk
// is full) waits: in this copy's journal beside the log (or, where that
// cannot be written, beside the log in the user's data folder), and goes in
// before the next row, at the next retry, or at the next start. The open
// session's row waits there too, so a copy that ends without closing its
// session still gets its row from the next copy that starts. The file
// starts with exactly one header; rows already in it are never changed; the
// game never stops for it.
namespace logs {

// Where a log's files go: their folder, and where this user's rows go
// instead when that folder cannot be created or written.
struct LogPlace {
    LogPlace(std::filesystem::path folder, std::optional<std::filesystem::path> fallback = std::nullopt,
             bool named = false)
        : dir(std::move(folder)), fallback_dir(std::move(fallback)), chosen(named) {}

    std::filesystem::path dir;
    std::optional<std::filesystem::path> fallback_dir;
    // Staff named the folder (command line or settings file): falling back
    // from it is said on stderr. The usual place beside the program falls
    // back silently, as an installed program's user cannot write there.
    bool chosen = false;
};

class AppendLog {
public:
    // what: how reports name the log ("session log"). A side file, which a
    // rewrite may replace (support/log_file.h), names the lock file beside it
    // that its appends hold: side_lock_name.
    AppendLog(std::string file_name, std::string header, LogPlace place, std::string what,
              std::string side_lock_name = {});
    // Rows that wait only in memory (no journal could be written) are
    // reported lost; rows in a journal go in at the next start.
    ~AppendLog();
    AppendLog(const AppendLog&) = delete;
    AppendLog& operator=(const AppendLog&) = delete;

    // Makes the folder the rows go to. When the first folder cannot be made
    // or written, the fallback takes over for the rest of the run, said
    // once on stderr when the first folder was chosen. False, reported, when no folder can be made.
    bool prepare();

    // Appends one line (a CSV row ending in CR LF), after any rows that
    // wait; the first line of a new file comes after the header. True when
    // it is on the disk; false when it waits.
    bool append(std::string_view line);

    // The open session's row as it would read if this copy ended now: kept
    // in the journal with the session's id, in place of the one before,
    // until finish_open_row.
    void keep_open_row(std::string_view line, std::string_view session = {});
    // Appends the open row's final form (as append does) in its place.
    bool finish_open_row(std::string_view line);

    // At start: rows that copies which have ended left in journals beside
    // this log (in both folders) become this copy's and go in with any
    // others that wait. An open row kept with a session id passes through
    // amend first, which may bring it up to date (and returns the row).
    using AmendOpenRow = std::function<std::string(std::string_view line, std::string_view session)>;
    void take_over_left_rows(const AmendOpenRow& amend = nullptr);
    // Appends the rows that wait, when the log takes them now.
    void retry();
    // Rows this copy holds that are not in the log yet.
    int waiting_rows() const { return static_cast<int>(waiting_.size()); }

    // The file that rows go to now.
    std::filesystem::path path() const;
    // Every row of the log this copy can see, as texts: the file in each
    // folder (rows go to the fallback while the first is away) and the rows
    // that wait. In the browser, the page's stored rows.
    std::vector<std::string> texts() const;
    // This copy's journal, when it has one.
    std::optional<std::filesystem::path> journal_path() const { return journal_.path(); }

private:
    struct Waiting {
        std::string line;
        bool may_be_in_log = false;  // a copy that ended was appending it
        bool reported = false;       // its wait was said on stderr
    };

    std::optional<std::filesystem::path> _folder_for_rows(std::string& failure);
    void _switch_to_fallback(std::string_view reason);
    bool _append_one(const Waiting& row);
    bool _flush();
    // about_to_append: every waiting row is marked as being appended, so
    // that a copy that ends during the append leaves word of it.
    bool _save_journal(bool about_to_append = false);
    void _report_waiting();

    std::string file_name_;
    std::string header_line_;
    LogPlace place_;
    std::string what_;
    std::string side_lock_name_;
    bool in_fallback_ = false;
    std::vector<Waiting> waiting_;
    std::optional<std::string> open_row_;
    std::string open_session_;
    OwnJournal journal_;
    bool journal_written_ = false;  // the rows that wait are in the journal
    std::string last_failure_;
};

}  // namespace logs
