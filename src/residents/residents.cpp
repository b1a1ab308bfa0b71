/*
 * Keeps the loaded list of residents and the person playing now, with a store behind them. Edits
 * to the list go to the store and then come back through refresh(), which also updates the current
 * person. Progress in a game runs the other way: it is set on the current person, saved, then
 * copied into the loaded list. For a guest the note_ methods return at once, so no players row or
 * progress is written.
 */
#include "residents/residents.h"

#include <utility>

#include "formats/csv.h"
#include "logs/log_names.h"
#include "logs/side_files.h"

namespace residents {

// Both arguments are copied, not moved: each is used twice in one call, and the order in which
// arguments are evaluated is not fixed.
Residents::Residents(std::string game_key, logs::LogPlace place)
    : Residents(game_key, place, make_resident_store(game_key, place)) {}

Residents::Residents(std::string game_key, logs::LogPlace place, std::unique_ptr<ResidentStore> store)
    : store_(std::move(store)),
      players_log_(logs::players_log_name(game_key), std::string(logs::PLAYERS_LOG_HEADER), std::move(place), "players file",
                   logs::side_files_lock_name(game_key)) {}

const std::vector<Resident>& Residents::refresh() {
    list_ = store_->load();
    sort_for_choosing(list_);
    // The current person as the list has them now: another copy may have
    // played, renamed or removed them meanwhile.
    if (current_) {
        const Resident* stored = current_->id.empty() ? find_resident(list_, current_->name)
                                                      : find_resident_by_id(list_, current_->id);
        // Someone no longer found stays current with the values held here.
        if (stored) current_ = *stored;
    }
    ++version_;
    return list_;
}

void Residents::choose_guest() {
    current_.reset();
    ++version_;
}

NameProblem Residents::choose(std::string_view name) {
    refresh();
    const Resident* person = find_resident(list_, name);
    // An unknown name leaves the current person unchanged.
    if (!person) return NameProblem::missing;
    current_ = *person;
    return NameProblem::none;
}

NameProblem Residents::add_and_choose(std::string_view typed, std::string_view now) {
    const CleanName name = clean_name(typed);
    if (name.problem != NameProblem::none) return name.problem;
    // A name already on the list gives back that stored person, with their id and progress, not
    // the blank one built here.
    const std::optional<Resident> stored = store_->add({name.name, std::string(now), "", 0, ""});
    if (!stored) return NameProblem::not_saved;
    current_ = *stored;
    refresh();
    return NameProblem::none;
}

NameProblem Residents::rename(std::string_view from, std::string_view typed) {
    const CleanName name = clean_name(typed);
    if (name.problem != NameProblem::none) return name.problem;
    if (name.name == from) return NameProblem::none;
    const NameProblem problem = store_->rename(from, name.name);
    // Must come before refresh(): a person without an id is looked up by name, and the old name
    // would no longer be found.
    if (problem == NameProblem::none && current_ && current_->name == from) current_->name = name.name;
    refresh();
    return problem;
}

NameProblem Residents::remove(std::string_view name) {
    const NameProblem problem = store_->remove(name);
    if (problem == NameProblem::none && current_ && current_->name == name) current_.reset();
    refresh();
    return problem;
}

NameProblem Residents::set_adapt_strength(std::string_view name, bool on) {
    const NameProblem problem = store_->set_adapt_strength(name, on);
    refresh();
    return problem;
}

std::optional<int> Residents::continue_level() const {
    // Zero or less means there is no unfinished game.
    if (!current_ || current_->continue_level <= 0) return std::nullopt;
    return current_->continue_level;
}

void Residents::note_session_started(std::string_view started_at, std::string_view session, int level) {
    if (!current_) return;
    _append_player_row(started_at, session);
    current_->last_played = started_at;
    current_->continue_level = level;
    _save_progress();
}

void Residents::note_checkup_started(std::string_view started_at, std::string_view session) {
    if (!current_) return;
    _append_player_row(started_at, session);
    // continue_level is saved again as it stands, so a check-up does not move the unfinished game.
    current_->last_played = started_at;
    _save_progress();
}

void Residents::_append_player_row(std::string_view started_at, std::string_view session) {
    // A list that could not be given ids names nobody in the logs.
    if (current_->id.empty()) return;
    players_log_.prepare();
    players_log_.append(formats::csv_line({std::string(started_at), current_->id, std::string(session)}));
}

void Residents::note_level_cleared(int level) {
    if (!current_) return;
    // Clearing level 3 stores 4, where the next game goes on.
    current_->continue_level = level + 1;
    _save_progress();
}

void Residents::note_game_completed() {
    if (!current_) return;
    current_->continue_level = 0;
    _save_progress();
}

void Residents::_save_progress() {
    // A write that fails leaves the progress here, for this run's menu and
    // for the next write, which stores all of it.
    store_->save_progress(*current_);
    // list_ holds its own copy of the person, so it is brought level here without a reload.
    Resident* listed =
        current_->id.empty() ? find_resident(list_, current_->name) : find_resident_by_id(list_, current_->id);
    if (listed) *listed = *current_;
    ++version_;
}

}  // namespace residents
