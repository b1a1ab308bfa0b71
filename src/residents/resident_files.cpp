#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <system_error>
#include <vector>

#include "logs/leftovers.h"
#include "logs/log_file.h"
#include "logs/log_names.h"
#include "logs/side_files.h"
#include "os/file_path.h"
#include "residents/residents.h"

// The residents' list as a file beside the logs, changed only under the
// folder's side-file lock and always replaced whole (log_file::replace_file):
// two copies adding the same name at the same time make one person, and a
// power cut leaves the old list or the new one.
namespace residents {

namespace {

void report(std::string_view text) { std::cerr << "ondari: " << text << std::endl; }

class ResidentFiles : public ResidentStore {
public:
    ResidentFiles(std::string game_key, logs::LogPlace place) : game_key_(std::move(game_key)), place_(std::move(place)) {}

    std::vector<Resident> load() override {
        const std::optional<std::filesystem::path> folder = _home(false);
        if (!folder) return {};
        // Half-made new lists of copies that ended go (once a run).
        static std::set<std::string> swept;
        if (swept.insert(os::utf8_text(*folder)).second) logs::take_leftovers(*folder, logs::residents_list_name(game_key_));
        ResidentListFile file = _read(*folder);
        // A list from before ids gets them now, so that the rows of the
        // sessions to come can name its people by id.
        // Tried once a run: a list that cannot be written is read all the same.
        static std::set<std::string> tried;
        if (std::any_of(file.rows.begin(), file.rows.end(), [](const Resident& r) { return r.id.empty(); }) &&
            tried.insert(os::utf8_text(*folder)).second) {
            const logs::log_file::HeldLock lock = _lock(*folder);
            if (lock.held()) {
                file = _read(*folder);
                _write(*folder, file);
            }
        }
        std::vector<Resident> people = std::move(file.rows);
        std::erase_if(people, [](const Resident& r) { return r.name.empty(); });
        return people;
    }

    std::optional<Resident> add(const Resident& person) override {
        const std::optional<std::filesystem::path> folder = _home(true);
        if (!folder) return std::nullopt;
        const logs::log_file::HeldLock lock = _lock(*folder);
        if (!lock.held()) return std::nullopt;
        ResidentListFile file = _read(*folder);
        if (Resident* stored = find_resident(file.rows, person.name)) {
            if (!stored->id.empty()) return *stored;
            if (!_write(*folder, file)) return std::nullopt;
            return *find_resident(file.rows, person.name);
        }
        Resident added = person;
        added.id = new_resident_id(file);
        file.rows.push_back(added);
        if (!_write(*folder, file)) return std::nullopt;
        return added;
    }

    // The list alone changes: the logs name people by id. Rows written
    // before ids name the person in the side files; those are renamed there
    // as before, so that the person's older answers stay theirs.
    NameProblem rename(std::string_view from, std::string_view to) override {
        return _change(from, [&](std::vector<Resident>& list, Resident& person) {
            if (find_resident(list, to)) return NameProblem::taken;
            if (!_edit_side_files(from, to)) return NameProblem::not_saved;
            person.name = to;
            return NameProblem::none;
        });
    }

    // The name goes from the list; the row stays with the id alone, so the
    // id is never given again and the person's rows in the logs stay, named
    // by nobody. Older rows that name the person lose the name as before.
    NameProblem remove(std::string_view name) override {
        return _change(name, [&](std::vector<Resident>&, Resident& person) {
            if (!_edit_side_files(name, std::nullopt)) return NameProblem::not_saved;
            person = Resident{"", person.added_at, "", 0, person.id};
            return NameProblem::none;
        });
    }

    bool save_progress(const Resident& person) override {
        return _change(person.name, [&](std::vector<Resident>&, Resident& stored) {
                   stored.last_played = person.last_played;
                   stored.continue_level = person.continue_level;
                   return NameProblem::none;
               }, person.id) == NameProblem::none;
    }

    NameProblem set_adapt_strength(std::string_view name, bool on) override {
        return _change(name, [on](std::vector<Resident>&, Resident& person) {
            person.adapt_strength = on;
            return NameProblem::none;
        });
    }

private:
    std::vector<std::filesystem::path> _folders() const {
        std::vector<std::filesystem::path> folders{place_.dir};
        if (place_.fallback_dir) folders.push_back(*place_.fallback_dir);
        return folders;
    }

    // The folder whose list counts: the first that holds one; else, when
    // one is to be made, the first that can be written (the logs fall back
    // the same way).
    std::optional<std::filesystem::path> _home(bool to_write) const {
        const std::vector<std::filesystem::path> folders = _folders();
        std::error_code error;
        for (const std::filesystem::path& folder : folders) {
            if (std::filesystem::exists(folder / logs::residents_list_name(game_key_), error)) return folder;
        }
        if (!to_write) return std::nullopt;
        for (const std::filesystem::path& folder : folders) {
            if (logs::log_file::make_directories(folder).ok() && logs::log_file::can_write_in(folder)) return folder;
        }
        report("the list of residents cannot be kept: no folder for it can be written");
        return std::nullopt;
    }

    // Never replaced without it: a copy that cannot open the lock (another
    // user's, in a folder not set up for sharing) changes nothing.
    logs::log_file::HeldLock _lock(const std::filesystem::path& folder) const {
        logs::log_file::Status status;
        logs::log_file::HeldLock lock = logs::log_file::lock_side_files(folder / logs::side_files_lock_name(game_key_), true, status);
        if (!lock.held()) report("the lock file in " + os::utf8_text(folder) + " cannot be opened: " + status.reason);
        return lock;
    }

    ResidentListFile _read(const std::filesystem::path& folder) const {
        const std::filesystem::path path = folder / logs::residents_list_name(game_key_);
        std::ifstream in(path, std::ios::binary);
        ResidentListFile file =
            parse_resident_file(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        // Said once for each file: the rows are kept, and say nothing of whom.
        static std::set<std::string> told;
        if (!file.unreadable.empty() && told.insert(os::utf8_text(path)).second) {
            report(std::to_string(file.unreadable.size()) + " row(s) of the list of residents " + os::utf8_text(path) +
                   " cannot be read; they are kept as they stand");
        }
        return file;
    }

    bool _write(const std::filesystem::path& folder, ResidentListFile& file) const {
        const std::string text = resident_file_text(file);
        const logs::log_file::Status status = logs::log_file::replace_file(
            folder / logs::residents_list_name(game_key_), [&text](const logs::log_file::TextSink& write) { return write(text); });
        if (!status.ok()) report("the list of residents in " + os::utf8_text(folder) + " cannot be written: " + status.reason);
        return status.ok();
    }

    // Reads the list under the lock, lets change act on the named person,
    // and writes the list when it succeeded.
    // The person is found by id where one is given, else by name.
    template <typename Change>
    NameProblem _change(std::string_view name, Change&& change, std::string_view id = {}) {
        const std::optional<std::filesystem::path> folder = _home(false);
        if (!folder) return NameProblem::missing;
        const logs::log_file::HeldLock lock = _lock(*folder);
        if (!lock.held()) return NameProblem::not_saved;
        ResidentListFile file = _read(*folder);
        Resident* person = id.empty() ? find_resident(file.rows, name) : find_resident_by_id(file.rows, id);
        if (!person || person->name.empty()) return NameProblem::missing;
        const NameProblem problem = change(file.rows, *person);
        if (problem != NameProblem::none) return problem;
        return _write(*folder, file) ? NameProblem::none : NameProblem::not_saved;
    }

    // The side files of every folder the logs may lie in, each under its
    // folder's lock (the list's own folder is locked by the caller already:
    // a second lock of the same file by this process would wait forever on
    // Windows, so that folder's lock is not taken twice).
    bool _edit_side_files(std::string_view from, std::optional<std::string_view> to) const {
        const std::optional<std::filesystem::path> home = _home(false);
        bool all = true;
        for (const std::filesystem::path& folder : _folders()) {
            logs::log_file::HeldLock lock;
            std::error_code error;
            if (folder != home && std::filesystem::exists(folder, error)) {
                lock = _lock(folder);
                if (!lock.held()) {
                    all = false;
                    continue;
                }
            }
            for (const auto& [file, edit] : {std::pair{logs::players_log_name(game_key_), &logs::edit_players_file},
                                             std::pair{logs::answer_log_name(game_key_), &logs::edit_answer_log}}) {
                const logs::log_file::Status status = edit(folder / file, from, to);
                if (!status.ok()) {
                    report("the " + std::string(file == logs::answer_log_name(game_key_) ? "answer log" : "players file") +
                           " in " + os::utf8_text(folder) + " cannot be changed: " + status.reason);
                    all = false;
                }
            }
        }
        return all;
    }

    std::string game_key_;
    logs::LogPlace place_;
};

}  // namespace

std::unique_ptr<ResidentStore> make_resident_store(std::string game_key, logs::LogPlace place) {
    return std::make_unique<ResidentFiles>(std::move(game_key), std::move(place));
}

}  // namespace residents
