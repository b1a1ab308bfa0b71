#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logs/owner_lock.h"

// A journal keeps the rows that one copy of the game still owes a log: the
// open session's row as it would read if the copy ended now, and rows that
// could not be appended yet. It lies beside the log, one per copy and log
// (.<log name>.<copy>.journal), under the copy's lock (.<log name>.<copy>.lock)
// while it exists, and is replaced whole at every change, so a power cut
// leaves the old or the new one. A copy that starts takes over the journals
// whose owners have ended.
namespace logs {

struct JournalRow {
    enum class Kind {
        open,       // the open session's row, "stopped" at the time of its last answer
        waiting,    // a final row that is not in the log
        appending,  // a final row being appended: it may be in the log already
    };
    Kind kind = Kind::waiting;
    std::string line;  // the CSV row, CR LF included
    std::string session = {};  // the id of the session an open row sums up; empty for none

    friend bool operator==(const JournalRow&, const JournalRow&) = default;
};

// The file's text, and back; nothing for a text that is not a whole journal.
std::string journal_text(const std::vector<JournalRow>& rows);
std::optional<std::vector<JournalRow>> parse_journal(std::string_view text);

// This copy's journal of one log.
class OwnJournal {
public:
    explicit OwnJournal(std::string log_name);

    // Makes the journal in dir hold rows (from another folder it moves
    // here); with no rows it is removed and the lock let go. The reason
    // when the journal could not be written.
    std::optional<std::string> write(const std::filesystem::path& dir, const std::vector<JournalRow>& rows);
    // Where the journal lies now; absent when there is none.
    std::optional<std::filesystem::path> path() const;
    const std::string& copy_id() const { return copy_id_; }

private:
    void _remove();

    std::string log_name_;
    std::string copy_id_;
    std::optional<std::filesystem::path> dir_;
    std::optional<OwnerLock> lock_;
};

// The journal of a copy that has ended, held under its lock until discard().
class LeftJournal {
public:
    std::vector<JournalRow> rows;  // open rows come as waiting rows, final now

    // Removes the journal (and a half-written replacement) and lets the lock go.
    void discard();

private:
    friend std::vector<LeftJournal> take_left_journals(const std::filesystem::path&, std::string_view,
                                                       std::string_view, const std::function<void(std::string)>&);
    LeftJournal(std::filesystem::path journal, OwnerLock lock) : journal_(std::move(journal)), lock_(std::move(lock)) {}

    std::filesystem::path journal_;
    std::optional<OwnerLock> lock_;
};

// The journals of log_name in dir whose copies have ended (their lock is
// free), but for this copy's own. A journal that cannot be read is renamed
// to *.damaged, kept, and said through report.
std::vector<LeftJournal> take_left_journals(const std::filesystem::path& dir, std::string_view log_name,
                                            std::string_view own_copy_id,
                                            const std::function<void(std::string)>& report);

// Rows of log_name in dir's journals that are not in the log yet: every
// final row, and the open rows of copies that have ended. Reads only.
int waiting_rows_in(const std::filesystem::path& dir, std::string_view log_name);

}  // namespace logs
