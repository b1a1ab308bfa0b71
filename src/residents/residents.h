#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logs/append_log.h"
#include "residents/resident_list.h"
#include "residents/resident_names.h"

// Who is playing: the residents of this place, the one playing now (or a
// guest), and where each one's unfinished game goes on. Names stay in the
// list; the players file and the answer log name people by id; names are
// never in the session log, on stderr or in a message.
namespace residents {

// Where the list is kept and how a change reaches the side files: files in
// the logs' folder (resident_files.cpp) or the browser's storage
// (resident_store_browser.cpp). Every operation reads the stored list
// afresh, so that changes made by another copy of the game count.
class ResidentStore {
public:
    virtual ~ResidentStore() = default;
    // Everyone stored, in stored order.
    virtual std::vector<Resident> load() = 0;
    // Adds the person unless the name is on the list; either way the person
    // stored under that name. Nothing when the list cannot be written.
    virtual std::optional<Resident> add(const Resident& person) = 0;
    // Renames the person in the list (and in the rows from before ids that
    // name them).
    virtual NameProblem rename(std::string_view from, std::string_view to) = 0;
    // Takes the person's name off the list: their rows stay, named by an id
    // that names nobody now (rows from before ids lose the name). The
    // session log is untouched.
    virtual NameProblem remove(std::string_view name) = 0;
    // Stores the person's last_played and continue_level (found by id, or by
    // name before the list had ids); false when they are no longer on the
    // list or it cannot be written.
    virtual bool save_progress(const Resident& person) = 0;
    // Sets the person's adapt_strength switch.
    virtual NameProblem set_adapt_strength(std::string_view name, bool on) = 0;
};

// The store of this build for a game's files at place.
std::unique_ptr<ResidentStore> make_resident_store(std::string game_key, logs::LogPlace place);

class Residents {
public:
    Residents(std::string game_key, logs::LogPlace place);
    Residents(std::string game_key, logs::LogPlace place, std::unique_ptr<ResidentStore> store);

    // Everyone on the list, read afresh, in the order the chooser shows.
    const std::vector<Resident>& refresh();
    const std::vector<Resident>& list() const { return list_; }

    // The person playing now; nothing for a guest.
    const std::optional<Resident>& current() const { return current_; }
    void choose_guest();
    NameProblem choose(std::string_view name);
    // Adds the typed name (unless it is on the list already) and chooses that person.
    NameProblem add_and_choose(std::string_view typed, std::string_view now);
    NameProblem rename(std::string_view from, std::string_view typed);
    NameProblem remove(std::string_view name);
    // The staff's switch "표정 세기 맞추기" for the named person.
    NameProblem set_adapt_strength(std::string_view name, bool on);

    // The level (1-based) at which the current person's last game goes on:
    // present when it ended before its end.
    std::optional<int> continue_level() const;

    // A session of the current person has opened at level (1-based): its
    // players row (started_at, the person's id, the session's id) is
    // appended now, so a session cut short keeps its player.
    void note_session_started(std::string_view started_at, std::string_view session, int level);
    // A check-up of the current person has opened: its players row only;
    // the unfinished game's level stays as it was.
    void note_checkup_started(std::string_view started_at, std::string_view session);
    void note_level_cleared(int level);
    void note_game_completed();

    // Changes whenever what the screens show of the residents may change.
    unsigned version() const { return version_; }

private:
    void _save_progress();
    void _append_player_row(std::string_view started_at, std::string_view session);

    std::unique_ptr<ResidentStore> store_;
    logs::AppendLog players_log_;
    std::vector<Resident> list_;
    std::optional<Resident> current_;
    unsigned version_ = 0;
};

}  // namespace residents
