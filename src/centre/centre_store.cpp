/*
 * Takes batches of session, answer and players rows into logs that are only appended to, drops the
 * rows it already has, and keeps the residents' list beside them. open() has to run before the
 * first store(): it fills received_ from the files, and without that every old row sent again
 * would count as new. store() asks received_ about each row, gathers the new ones into one piece
 * for each log and appends the pieces, the session index first. The residents' calls share mutex_
 * with store(), while resident_views() keeps its cached states under states_mutex_ and builds them
 * from the answer log.
 */
#include "centre/centre_store.h"

#include <sodium.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <set>

#include "formats/csv.h"
#include "gamedata/identity.h"
#include "logs/answer_log_format.h"
#include "logs/log_names.h"
#include "logs/shared_session_logger.h"
#include "logs/side_files.h"

namespace centre {

namespace {

// Rows are compared and hashed without their line end, so a row that came with \r\n and the same
// row read back from a log are one row. Takes off every trailing \r and \n, and an empty line
// stays empty.
std::string_view without_line_end(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// Every line of the file after its header, without its line end; a last
// line without one (torn off mid-write) is left out, as the readers do.
void each_row(const std::filesystem::path& path, const std::function<void(std::string_view)>& take) {
    // Binary, so that \r reaches without_line_end on every platform. A file that cannot be opened
    // gives no rows and no error.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        // getline sets eof along with a text only when no \n closed that text. After a complete
        // last line the next getline fails instead, and the loop ends by itself.
        if (in.eof()) break;
        if (header) {
            header = false;
            continue;
        }
        take(without_line_end(line));
    }
}

}  // namespace

// The key is already an evenly spread hash, so its first bytes serve as the bucket value. memcpy,
// because the byte array need not be aligned for a size_t.
std::size_t CentreStore::KeyHash::operator()(const Key& key) const {
    std::size_t value = 0;
    std::memcpy(&value, key.data(), sizeof value);
    return value;
}

// A 16-byte hash of the row's text, so the count of the whole session log in
// _put_in_indexed_sessions holds short keys instead of rows.
CentreStore::Key CentreStore::_key(std::string_view line) {
    line = without_line_end(line);
    Key key{};
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(line.data()), line.size(),
                       nullptr, 0);
    return key;
}

// data_ is declared first in the class and so is set before the logs that read it here. The answer
// and players logs are given the same lock name. No rows are read until open().
CentreStore::CentreStore(std::filesystem::path data)
    : data_(std::move(data)),
      sessions_(logs::session_log_name(gamedata::GAME_KEY), std::string(logs::SESSION_LOG_HEADER),
                logs::LogPlace(data_), "session log"),
      answers_(logs::answer_log_name(gamedata::GAME_KEY), logs::answer_log_header(), logs::LogPlace(data_),
               "answer log", logs::side_files_lock_name(gamedata::GAME_KEY)),
      players_(logs::players_log_name(gamedata::GAME_KEY), std::string(logs::PLAYERS_LOG_HEADER),
               logs::LogPlace(data_), "players file", logs::side_files_lock_name(gamedata::GAME_KEY)),
      index_(std::string(SESSION_INDEX_FILE), std::string(SESSION_INDEX_HEADER), logs::LogPlace(data_),
             "centre's session index"),
      residents_(residents::make_resident_store(std::string(gamedata::GAME_KEY), logs::LogPlace(data_))) {}

bool CentreStore::open() {
    std::lock_guard lock(mutex_);
    // Left rows are taken over before any file is read below, so received_ learns those that went
    // into the logs too.
    for (logs::AppendLog* log : {&index_, &sessions_, &answers_, &players_}) {
        if (!log->prepare()) return false;
        log->take_over_left_rows();
    }
    std::string field;
    each_row(answers_.path(), [&](std::string_view line) {
        received_.add_row(field_of(line, logs::ANSWER_LOG_SESSION_FIELD, field), line);
    });
    each_row(players_.path(), [&](std::string_view line) { received_.add_row(field_of(line, 2, field), line); });
    _put_in_indexed_sessions();
    return true;
}

// Learns the session ids from the index and appends the rows that the session log lacks. The log's
// rows are counted by text, not just noted, because two sessions may have the same row text: with
// ids A and B indexed under one text and a single copy in the log, A uses up the copy (1 to 0), B
// finds 0, and one more copy is appended.
void CentreStore::_put_in_indexed_sessions() {
    std::unordered_map<Key, int, KeyHash> in_log;
    each_row(sessions_.path(), [&](std::string_view line) { ++in_log[_key(line)]; });
    std::vector<std::string> missing;
    each_row(index_.path(), [&](std::string_view line) {
        const auto fields = formats::split_csv_line(line);
        if (!fields || fields->size() != 2) return;
        // An id twice (its first entry held up by a full disk, then sent
        // again) is one session.
        if (!received_.add_session_row((*fields)[0])) return;
        // A text the log does not hold gets a new entry of 0 here, and so counts as missing.
        int& count = in_log[_key((*fields)[1])];
        if (count > 0)
            --count;
        else
            missing.push_back((*fields)[1] + "\r\n");
    });
    // Appended only after both files have been read to their end, so the log is not changed while
    // its rows are being counted.
    for (const std::string& row : missing) sessions_.append(row);
}

// Remembers the row without its line end but puts it into the chunk with it, since the chunk goes
// into the log as it stands. False for a row received before, which leaves the chunk as it was.
bool CentreStore::_add(const Row& row, std::string& chunk) {
    if (!received_.add_row(row.session, without_line_end(row.line))) return false;
    chunk += row.line;
    return true;
}

// Deduplicates the batch in memory first, then writes. The same row twice within one batch also
// goes in once, because received_ learns each row as it is met.
Stored CentreStore::store(const std::vector<Row>& rows) {
    std::lock_guard lock(mutex_);
    Stored stored;
    stored.rows = rows.size();
    // The batch's new rows go into each log as one piece, synced once: a
    // piece cut short is taken back by the append, and the batch sent again.
    std::string index, sessions, answers, players;
    for (const Row& row : rows) {
        bool added = false;
        switch (row.kind) {
            case RowKind::session:
                // Known by its id alone: a second row under an id that is already in is dropped
                // even when its text differs.
                if ((added = received_.add_session_row(row.session))) {
                    // The whole session row becomes one field of the index line, so that
                    // _put_in_indexed_sessions gets its text back from the split, commas included.
                    index += formats::csv_line({row.session, std::string(without_line_end(row.line))});
                    sessions += row.line;
                }
                break;
            case RowKind::answer: added = _add(row, answers); break;
            case RowKind::player: added = _add(row, players); break;
        }
        if (added) ++stored.new_rows;
    }
    // The index before the session log, so a session row is never in the
    // log without its id in the index.
    const std::pair<logs::AppendLog*, const std::string*> pieces[] = {
        {&index_, &index}, {&sessions_, &sessions}, {&answers_, &answers}, {&players_, &players}};
    for (const auto& [log, piece] : pieces) {
        // A piece that waits is in a journal and goes in later, once; the
        // device keeps its rows until it is told all are in.
        if (log->waiting_rows() > 0) log->retry();
        // index_ stands first in pieces, so by the session log's turn it is settled whether this
        // batch's ids are on the disk. Only ids in this batch's index piece are forgotten below;
        // sent again, such an id gets a second index entry, which the next open() counts once.
        if (log == &sessions_ && index_.waiting_rows() > 0) {
            // The index is not on the disk (full): the session rows stay
            // out, and are taken when the device sends them again.
            for (const Row& row : rows)
                if (row.kind == RowKind::session && index.find(row.session) != std::string::npos)
                    received_.forget_session_row(row.session);
            stored.on_disk = false;
            continue;
        }
        if (!piece->empty()) log->append(*piece);
        // Also false for a batch of nothing but repeats while earlier rows still wait, so a device
        // that sends again is not told too early that they are in.
        if (log->waiting_rows() > 0) stored.on_disk = false;
    }
    return stored;
}

std::vector<residents::Resident> CentreStore::residents() {
    std::lock_guard lock(mutex_);
    std::vector<residents::Resident> people;
    for (residents::Resident& r : residents_->load())
        if (!r.name.empty()) people.push_back(std::move(r));
    return people;
}

ResidentAnswer CentreStore::add_resident(std::string_view typed, std::string_view now) {
    const residents::CleanName clean = residents::clean_name(typed);
    // A name that does not pass is answered before the lock is taken, so it does not wait behind a
    // batch being written.
    if (clean.problem != residents::NameProblem::none) return {std::nullopt, clean.problem};
    std::lock_guard lock(mutex_);
    residents::Resident person;
    person.name = clean.name;
    person.added_at = std::string(now);
    std::optional<residents::Resident> stored = residents_->add(person);
    if (!stored) return {std::nullopt, residents::NameProblem::not_saved};
    return {std::move(stored), residents::NameProblem::none};
}

// The store renames by name, not by id, so the id is first turned into the present name. Both
// steps are under one lock, so no other call of this class can change the name between them.
ResidentAnswer CentreStore::rename_resident(std::string_view id, std::string_view typed) {
    const residents::CleanName clean = residents::clean_name(typed);
    if (clean.problem != residents::NameProblem::none) return {std::nullopt, clean.problem};
    std::lock_guard lock(mutex_);
    std::vector<residents::Resident> people = residents_->load();
    residents::Resident* person = residents::find_resident_by_id(people, id);
    // A removed resident can still have a row with an id and an empty name, which counts as
    // missing here and in the calls below.
    if (!person || person->name.empty()) return {std::nullopt, residents::NameProblem::missing};
    const residents::NameProblem problem = residents_->rename(person->name, clean.name);
    if (problem != residents::NameProblem::none) return {std::nullopt, problem};
    // The loaded copy is brought up to date by hand, which saves reading the list again for the
    // answer.
    person->name = clean.name;
    return {*person, residents::NameProblem::none};
}

residents::NameProblem CentreStore::remove_resident(std::string_view id) {
    std::lock_guard lock(mutex_);
    std::vector<residents::Resident> people = residents_->load();
    residents::Resident* person = residents::find_resident_by_id(people, id);
    if (!person || person->name.empty()) return residents::NameProblem::missing;
    return residents_->remove(person->name);
}

ResidentAnswer CentreStore::set_adapt_strength(std::string_view id, bool on) {
    std::lock_guard lock(mutex_);
    std::vector<residents::Resident> people = residents_->load();
    residents::Resident* person = residents::find_resident_by_id(people, id);
    if (!person || person->name.empty()) return {std::nullopt, residents::NameProblem::missing};
    const residents::NameProblem problem = residents_->set_adapt_strength(person->name, on);
    if (problem != residents::NameProblem::none) return {std::nullopt, problem};
    person->adapt_strength = on;
    return {*person, residents::NameProblem::none};
}

std::vector<ResidentView> CentreStore::resident_views() {
    std::lock_guard states_lock(states_mutex_);
    // residents() takes mutex_ and lets it go again, so store() is not held up while the states
    // are worked out.
    std::vector<residents::Resident> people = residents();
    if (!answer_index_) answer_index_.emplace(answers_.path());
    // Read while rows go on arriving: the whole lines there are now.
    const std::set<std::string> changed = answer_index_->catch_up();
    std::vector<ResidentView> views;
    for (residents::Resident& r : people) {
        // Worked out again only for a resident whose id the new answers name, or who has no state
        // yet; the others get the cached one.
        if (changed.contains(r.id) || !states_.contains(r.id))
            states_.insert_or_assign(r.id, resident_state(answer_index_->lines_of(r.id), r.id));
        // A copy, as the cache keeps its own. It is looked up before r is moved from in the next
        // line, since r.id is the key.
        ResidentState state = states_.at(r.id);
        views.push_back({std::move(r), std::move(state)});
    }
    return views;
}

ResidentAnswer CentreStore::note_progress(std::string_view id, std::string_view last_played, int continue_level) {
    std::lock_guard lock(mutex_);
    std::vector<residents::Resident> people = residents_->load();
    residents::Resident* person = residents::find_resident_by_id(people, id);
    if (!person || person->name.empty()) return {std::nullopt, residents::NameProblem::missing};
    // Compared as text, which matches the order in time as long as the stamps share one format
    // that runs from the year down. An equal stamp is not older, so it is saved again.
    if (last_played < person->last_played) return {*person, residents::NameProblem::none};
    person->last_played = std::string(last_played);
    person->continue_level = continue_level;
    if (!residents_->save_progress(*person)) return {std::nullopt, residents::NameProblem::not_saved};
    return {*person, residents::NameProblem::none};
}

}  // namespace centre
