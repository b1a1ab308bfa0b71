/*
 * Keeps rows owed to a log on disk as text in which each row is preceded by its byte length and a
 * final line gives the row count, so a shortened text is refused whole. OwnJournal rewrites one
 * such file on each change and holds a lock beside it. At a later start, take_left_journals tries
 * each lock in the folder, and a lock it can get marks a journal whose rows may be taken over. On
 * both sides the lock is taken before the journal is touched and let go after the journal is gone.
 */
#include "logs/journal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

#include "os/durable_file.h"
#include "os/file_path.h"
#include "os/random_id.h"

namespace logs {

namespace {

constexpr std::string_view MAGIC = "ondari journal 1\r\n";
constexpr std::string_view JOURNAL_SUFFIX = ".journal";
constexpr std::string_view LOCK_SUFFIX = ".lock";

std::string stem(std::string_view log_name, std::string_view copy_id) {
    std::string name(1, '.');
    name += log_name;
    name += '.';
    name += copy_id;
    return name;
}

std::filesystem::path journal_in(const std::filesystem::path& dir, std::string_view log_name,
                                 std::string_view copy_id) {
    return dir / os::utf8_path(stem(log_name, copy_id) + std::string(JOURNAL_SUFFIX));
}

std::filesystem::path lock_in(const std::filesystem::path& dir, std::string_view log_name, std::string_view copy_id) {
    return dir / os::utf8_path(stem(log_name, copy_id) + std::string(LOCK_SUFFIX));
}

// The kinds parse_journal can recognise. One that journal_text writes but that is absent here
// would make the whole journal unreadable. Each word is matched with the space after it, so the
// order does not matter.
constexpr std::array KINDS = {JournalRow::Kind::open, JournalRow::Kind::waiting, JournalRow::Kind::appending};

std::string_view kind_word(JournalRow::Kind kind) {
    switch (kind) {
        case JournalRow::Kind::open:
            return "open";
        case JournalRow::Kind::appending:
            return "appending";
        case JournalRow::Kind::waiting:
            break;
    }
    return "row";
}

bool is_id_text(std::string_view text) {
    return !text.empty() && text.size() <= 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Reads "<word> <number>\r\n" at text's front; where `id` is given, also
// "<word> <number> <id>\r\n" (an id of lower-case hex digits).
std::optional<std::size_t> take_counted(std::string_view& text, std::string_view word, std::string* id = nullptr) {
    if (!text.starts_with(word) || text.size() <= word.size() || text[word.size()] != ' ') return std::nullopt;
    // From here text is shortened even when a later check fails, so a caller has to give up on the
    // whole text after a failure.
    text.remove_prefix(word.size() + 1);
    const std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos || end == 0) return std::nullopt;
    // For "open 120 3fa9" and its line end, the text left is "120 3fa9": end is 8, the space is at
    // 3, the id is "3fa9" and the number ends at 3. Without an id the number runs up to the line
    // end.
    std::size_t number_end = end;
    if (id) {
        const std::size_t space = text.substr(0, end).find(' ');
        if (space != std::string_view::npos) {
            if (!is_id_text(text.substr(space + 1, end - space - 1))) return std::nullopt;
            id->assign(text.substr(space + 1, end - space - 1));
            number_end = space;
        }
    }
    std::size_t value = 0;
    const auto [at, error] = std::from_chars(text.data(), text.data() + number_end, value);
    // from_chars stops at the first character that is no digit, so the end is compared too: "12x"
    // is refused, as is a number too large for size_t.
    if (number_end == 0 || error != std::errc() || at != text.data() + number_end) return std::nullopt;
    text.remove_prefix(end + 2);
    return value;
}

// The copies with a journal or a lock of log_name in dir, but for own.
std::vector<std::string> copies_in(const std::filesystem::path& dir, std::string_view log_name,
                                   std::string_view own_copy_id) {
    std::vector<std::string> ids;
    // With an empty id, stem gives the part that all of this log's names share: for "a.csv" it is
    // ".a.csv.", and ".a.csv.3f.lock" then leaves the id "3f".
    const std::string prefix = stem(log_name, "");
    std::error_code error;
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = os::utf8_text(it->path().filename());
        if (!name.starts_with(prefix)) continue;
        std::string_view rest = std::string_view(name).substr(prefix.size());
        for (std::string_view suffix : {JOURNAL_SUFFIX, LOCK_SUFFIX}) {
            if (!rest.ends_with(suffix)) continue;
            const std::string_view id = rest.substr(0, rest.size() - suffix.size());
            // A dot in the id means the file belongs to a log with a longer name:
            // ".a.csv.b.3f.lock" is of "a.csv.b", not of "a.csv".
            if (id.empty() || id == own_copy_id || id.find('.') != std::string_view::npos) continue;
            // A copy with both a journal and a lock is listed once, or its rows would be counted
            // twice.
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.emplace_back(id);
        }
    }
    return ids;
}

// Where durable_file::replace writes a journal before it takes its place.
std::filesystem::path scratch_of(std::filesystem::path journal) { return journal += ".tmp"; }

// A name beside path that no file has yet: path.damaged, path.damaged-2, ...
std::filesystem::path aside_name(const std::filesystem::path& path) {
    for (int n = 1;; ++n) {
        std::filesystem::path aside = path;
        aside += n == 1 ? ".damaged" : ".damaged-" + std::to_string(n);
        std::error_code error;
        // A name that cannot be checked counts as in use.
        if (!std::filesystem::exists(aside, error) && !error) return aside;
        if (n > 1000) return aside;
    }
}

}  // namespace

// One waiting row "a,b" with its CR LF is written after the first line as "row 5", the row itself,
// then "end 1". The row's own line end is counted in the 5 and must come with the row, as none is
// added here.
std::string journal_text(const std::vector<JournalRow>& rows) {
    std::string text(MAGIC);
    for (const JournalRow& row : rows) {
        text += std::string(kind_word(row.kind)) + " ";
        text += std::to_string(row.line.size());
        // The session has to pass is_id_text, or parse_journal refuses the whole text.
        if (!row.session.empty()) text += " " + row.session;
        text += "\r\n";
        text += row.line;
    }
    text += "end " + std::to_string(rows.size()) + "\r\n";
    return text;
}

std::optional<std::vector<JournalRow>> parse_journal(std::string_view text) {
    if (!text.starts_with(MAGIC)) return std::nullopt;
    text.remove_prefix(MAGIC.size());
    std::vector<JournalRow> rows;
    // Tested only where a record starts. Row text is skipped by its length, so a row that itself
    // begins with "end " or has line breaks inside does no harm.
    while (!text.starts_with("end ")) {
        const auto kind = std::find_if(KINDS.begin(), KINDS.end(), [&](JournalRow::Kind k) {
            return text.starts_with(std::string(kind_word(k)) + " ");
        });
        if (kind == KINDS.end()) return std::nullopt;
        std::string session;
        const std::optional<std::size_t> length = take_counted(text, kind_word(*kind), &session);
        if (!length || *length > text.size()) return std::nullopt;
        rows.push_back({*kind, std::string(text.substr(0, *length)), std::move(session)});
        text.remove_prefix(*length);
        if (!rows.back().line.ends_with("\r\n")) return std::nullopt;
    }
    const std::optional<std::size_t> count = take_counted(text, "end");
    // The count must agree and nothing may follow it.
    if (!count || *count != rows.size() || !text.empty()) return std::nullopt;
    return rows;
}

OwnJournal::OwnJournal(std::string log_name) : log_name_(std::move(log_name)), copy_id_(os::random_hex_id(16)) {}

std::optional<std::filesystem::path> OwnJournal::path() const {
    if (!dir_) return std::nullopt;
    return journal_in(*dir_, log_name_, copy_id_);
}

// The journal goes before its lock; the other way round, a starting copy could take over rows that
// are about to be removed.
void OwnJournal::_remove() {
    if (!dir_) return;
    os::durable_file::remove(journal_in(*dir_, log_name_, copy_id_));
    dir_.reset();
    lock_.reset();
}

std::optional<std::string> OwnJournal::write(const std::filesystem::path& dir, const std::vector<JournalRow>& rows) {
    if (rows.empty()) {
        _remove();
        return std::nullopt;
    }
    // The lock comes before the journal: a journal without a held lock is
    // taken over by the next copy that starts.
    const bool here = dir_ == dir;
    // Kept apart from lock_ until the new journal is written: on a failure it is let go by itself,
    // and the old folder's journal stays under its own lock.
    std::optional<OwnerLock> taken;
    if (!here) {
        const std::filesystem::path lock_path = lock_in(dir, log_name_, copy_id_);
        taken = OwnerLock::take(lock_path);
        if (!taken) return "cannot lock " + os::utf8_text(lock_path);
    }
    if (auto failure = os::durable_file::replace(journal_in(dir, log_name_, copy_id_), journal_text(rows))) return failure;
    if (!here) {
        // From a folder the log has left: the old journal goes only once
        // the new one is written, so a cut in between leaves both, never neither.
        _remove();
        // Set after _remove, which clears both lock_ and dir_.
        lock_ = std::move(taken);
        dir_ = dir;
    }
    return std::nullopt;
}

// Call this once the rows are stored elsewhere, since it deletes them from the disk. Without it
// the journal stays for a later start to take over.
void LeftJournal::discard() {
    os::durable_file::remove(journal_);
    std::error_code ignored;
    std::filesystem::remove(scratch_of(journal_), ignored);
    lock_.reset();
}

std::vector<LeftJournal> take_left_journals(const std::filesystem::path& dir, std::string_view log_name,
                                            std::string_view own_copy_id,
                                            const std::function<void(std::string)>& report) {
    std::vector<LeftJournal> left;
    for (const std::string& id : copies_in(dir, log_name, own_copy_id)) {
        // Taken before the journal is looked at, so two copies starting together cannot both take
        // the same rows.
        std::optional<OwnerLock> lock = OwnerLock::take(lock_in(dir, log_name, id));
        if (!lock) continue;  // that copy is running
        const std::filesystem::path journal = journal_in(dir, log_name, id);
        std::error_code error;
        if (!std::filesystem::exists(journal, error)) {
            // A lock left alone goes with `lock`; so does a first journal
            // that its copy never finished writing.
            std::filesystem::remove(scratch_of(journal), error);
            continue;
        }
        const std::optional<std::string> text = os::durable_file::read(journal);
        std::optional<std::vector<JournalRow>> rows;
        if (text) rows = parse_journal(*text);
        // A failed read and a failed parse end alike: no rows are returned, and the file is moved
        // out of the names copies_in looks for.
        if (!rows) {
            const std::filesystem::path aside = aside_name(journal);
            std::filesystem::rename(journal, aside, error);
            report("the journal " + os::utf8_text(journal) + " cannot be read; it is kept as " +
                   (error ? os::utf8_text(journal) + " (" + error.message() + ")" : os::utf8_text(aside)));
            if (!error) os::durable_file::sync_directory(dir);
            continue;
        }
        // The owner has ended, so its open row will not change again. An appending row keeps its
        // kind, because it may be in the log already.
        for (JournalRow& row : *rows) {
            if (row.kind == JournalRow::Kind::open) row.kind = JournalRow::Kind::waiting;
        }
        LeftJournal taken(journal, std::move(*lock));
        taken.rows = std::move(*rows);
        left.push_back(std::move(taken));
    }
    return left;
}

int waiting_rows_in(const std::filesystem::path& dir, std::string_view log_name) {
    int count = 0;
    // No copy has an empty id, so nothing is left out and the caller's own journal counts too.
    for (const std::string& id : copies_in(dir, log_name, "")) {
        const std::optional<std::string> text = os::durable_file::read(journal_in(dir, log_name, id));
        if (!text) continue;
        const std::optional<std::vector<JournalRow>> rows = parse_journal(*text);
        if (!rows) {
            count += 1;  // a damaged journal holds at least one row
            continue;
        }
        // A running copy's open row is its session, still being played.
        const bool running = !OwnerLock::take(lock_in(dir, log_name, id)).has_value();
        // A journal with one open and two waiting rows adds 2 while its copy runs and 3 once it
        // has ended.
        for (const JournalRow& row : *rows) count += !(row.kind == JournalRow::Kind::open && running);
    }
    return count;
}

}  // namespace logs
