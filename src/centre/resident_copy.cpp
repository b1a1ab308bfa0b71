/*
 * Reads the centre's list of residents, keeps a copy of it, and brings that list and this device's
 * own into step. Both directions compare three things: the list here, the centre's list now, and
 * the centre's list at the last round, which shows on which side a change was made. The earlier
 * copy must therefore be loaded before save_residents_copy replaces it. local_news has to run
 * before follow_centre_list, which would add a resident renamed or removed here again under the
 * centre's name and so hide the change.
 */
#include "centre/resident_copy.h"

#include <algorithm>

#include "centre/json_read.h"
#include "centre/resident_state.h"
#include "centre/row_checks.h"
#include "formats/csv.h"
#include "formats/lines.h"
#include "os/durable_file.h"

namespace centre {

namespace {

const CentreResident* by_id(const std::optional<std::vector<CentreResident>>& list, std::string_view id) {
    if (!list) return nullptr;
    for (const CentreResident& c : *list)
        if (c.resident.id == id) return &c;
    return nullptr;
}

}  // namespace

std::optional<std::vector<CentreResident>> parse_centre_residents(std::string_view json) {
    const std::optional<formats::JsonValue> answer = read_json(json);
    const formats::JsonValue* people = answer ? answer->find("residents") : nullptr;
    const auto* list = people ? std::get_if<formats::JsonValue::Array>(&people->storage()) : nullptr;
    // An answer without the array is told apart from an empty list: follow_centre_list would take
    // an empty list to mean that everyone in the earlier copy was removed.
    if (!list) return std::nullopt;
    std::vector<CentreResident> read;
    for (const formats::JsonValue& entry : *list) {
        CentreResident c{{}, training::StrengthStaircases(std::string(REST_MOOD)), {}, {}};
        c.resident.id = json_text(entry, "id");
        c.resident.name = json_text(entry, "name");
        // An entry with a bad id or name is left out alone; the rest of the list still counts.
        if (!is_resident_id(c.resident.id) || residents::clean_name(c.resident.name).problem != residents::NameProblem::none)
            continue;
        c.resident.added_at = json_text(entry, "added_at");
        c.resident.last_played = json_text(entry, "last_played");
        c.resident.continue_level = static_cast<int>(json_integer(entry, "continue_level"));
        // A level outside 0 to GAME_LEVELS becomes 0 rather than the nearest bound.
        if (c.resident.continue_level < 0 || c.resident.continue_level > GAME_LEVELS) c.resident.continue_level = 0;
        c.resident.adapt_strength = json_bool(entry, "adapt_strength", true);
        if (const formats::JsonValue* moods = entry.find("strengths")) {
            if (const auto* members = std::get_if<formats::JsonValue::Object>(&moods->storage()))
                for (const auto& [mood, staircase] : *members)
                    c.strengths.set(mood, training::StrengthStaircase(
                                              static_cast<int>(json_integer(staircase, "strength", training::FULL_STRENGTH)),
                                              static_cast<int>(json_integer(staircase, "run"))));
        }
        c.strengths_up_to = json_text(entry, "strengths_up_to");
        c.last_checkup = json_text(entry, "last_checkup");
        read.push_back(std::move(c));
    }
    return read;
}

std::optional<std::vector<CentreResident>> load_residents_copy(const std::filesystem::path& folder) {
    const std::optional<std::string> text = os::durable_file::read(folder / RESIDENTS_COPY_FILE);
    if (!text) return std::nullopt;
    return parse_centre_residents(*text);
}

bool save_residents_copy(const std::filesystem::path& folder, std::string_view json) {
    const std::filesystem::path file = folder / RESIDENTS_COPY_FILE;
    return !os::durable_file::replace_private(file, json);
}

// The two lists use different ids, so the name is what links them here. The pairs kept from this
// let local_news recognise a resident after the name has changed. Rows here without an id cannot
// be paired.
IdPairs pair_ids(const std::vector<residents::Resident>& local, const std::vector<CentreResident>& now) {
    IdPairs pairs;
    for (const CentreResident& c : now)
        if (const residents::Resident* here = residents::find_resident(local, c.resident.name); here && !here->id.empty())
            pairs[c.resident.id] = here->id;
    return pairs;
}

// Without the file there are no pairs, and local_news then reports no renames or removals.
IdPairs load_id_pairs(const std::filesystem::path& folder) {
    IdPairs pairs;
    const std::optional<std::string> text = os::durable_file::read(folder / CENTRE_IDS_FILE);
    std::string_view rest = text ? std::string_view(*text) : std::string_view();
    while (!rest.empty()) {
        const std::string_view line = formats::next_line(rest);
        const auto fields = formats::split_csv_line(line);
        if (fields && fields->size() == 2) pairs[(*fields)[0]] = (*fields)[1];
    }
    return pairs;
}

bool save_id_pairs(const std::filesystem::path& folder, const IdPairs& pairs) {
    std::string text;
    for (const auto& [there, here] : pairs) text += formats::csv_line({there, here});
    return !os::durable_file::replace(folder / CENTRE_IDS_FILE, text);
}

// Example: the centre has c1 as "A", as it did at the last round, and c1 is paired with l1 here.
// If row l1 now says "B", the news is a rename of c1 to "B"; if its name is empty, c1 is removed.
// If the centre itself changed the name since the copy, nothing is reported for c1.
LocalNews local_news(const std::vector<residents::Resident>& local, const std::vector<CentreResident>& now,
                     const std::optional<std::vector<CentreResident>>& before, const IdPairs& paired) {
    LocalNews news;
    const auto by_local_id = [&](std::string_view id) -> const residents::Resident* {
        for (const residents::Resident& r : local)
            if (r.id == id) return &r;
        return nullptr;
    };
    for (const CentreResident& c : now) {
        const residents::Resident* here = residents::find_resident(local, c.resident.name);
        if (!here) {
            // Not here under the centre's name: renamed or removed here, when
            // the centre has not changed them since the last round.
            const auto pair = paired.find(c.resident.id);
            const CentreResident* was = by_id(before, c.resident.id);
            if (pair == paired.end() || !was || was->resident.name != c.resident.name) continue;
            const residents::Resident* same = by_local_id(pair->second);
            if (!same) continue;  // the list lost (a file put back): the centre's comes back
            if (same->name.empty())
                news.removed.push_back(c.resident.id);
            else if (!centre_resident(now, same->name))
                news.renamed.emplace_back(c.resident.id, same->name);
            continue;
        }
        const CentreResident* was = by_id(before, c.resident.id);
        // Without an earlier entry no change at the centre can be shown, so a switch that differs
        // is reported as changed here.
        const bool changed_there = was && was->resident.adapt_strength != c.resident.adapt_strength;
        if (!changed_there && here->adapt_strength != c.resident.adapt_strength)
            news.adapt.emplace_back(c.resident.id, here->adapt_strength);
    }
    for (const residents::Resident& person : local) {
        if (person.name.empty() || centre_resident(now, person.name)) continue;
        // Renamed or removed at the centre since the last copy: that wins.
        if (before && centre_resident(*before, person.name)) continue;
        // A resident renamed here also looks like a name the centre lacks; reported as both, they
        // would end up there twice.
        const bool renaming = std::any_of(news.renamed.begin(), news.renamed.end(),
                                          [&](const auto& r) { return r.second == person.name; });
        if (!renaming) news.names.push_back(person.name);
    }
    return news;
}

// The order matters: removals come first, then for each resident the rename, and only then the
// adding. Were adding to come before the rename, the new name would get a second row and the old
// one would stay. Without an earlier copy nothing is removed or renamed, only added or moved on.
void follow_centre_list(residents::ResidentStore& local, const std::vector<CentreResident>& now,
                        const std::optional<std::vector<CentreResident>>& before) {
    std::vector<residents::Resident> mine = local.load();
    // Gone from the centre's list since the last copy: gone here too.
    if (before) {
        for (const CentreResident& was : *before) {
            // Matched by id, so a resident renamed at the centre is not taken for one removed.
            if (by_id(now, was.resident.id) || !residents::find_resident(mine, was.resident.name)) continue;
            local.remove(was.resident.name);
        }
        mine = local.load();
    }
    // The list read again after each change made to it (it is one file, read whole).
    for (const CentreResident& c : now) {
        const CentreResident* was = by_id(before, c.resident.id);
        if (!residents::find_resident(mine, c.resident.name) && was && was->resident.name != c.resident.name &&
            residents::find_resident(mine, was->resident.name)) {
            local.rename(was->resident.name, c.resident.name);
            mine = local.load();
        }
        // Looked up after the rename has reloaded the list, because the pointer goes into mine and
        // a reload would leave it dangling.
        const residents::Resident* here = residents::find_resident(mine, c.resident.name);
        if (!here) {
            residents::Resident added = c.resident;
            // The centre's id means nothing in this list; pair_ids links the two by name instead.
            added.id.clear();
            local.add(added);
            mine = local.load();
            continue;
        }
        // The dates are compared as text. Only a later game at the centre moves the progress, so a
        // game played here that the centre does not know of yet is not undone. The copy of the row
        // keeps its other fields as they are.
        if (c.resident.last_played > here->last_played) {
            residents::Resident progress = *here;
            progress.last_played = c.resident.last_played;
            progress.continue_level = c.resident.continue_level;
            local.save_progress(progress);
        }
        // Acts only on a switch the centre changed since the copy; any other difference was made
        // here and is for local_news to report.
        if (was && was->resident.adapt_strength != c.resident.adapt_strength &&
            here->adapt_strength != c.resident.adapt_strength)
            local.set_adapt_strength(c.resident.name, c.resident.adapt_strength);
    }
}

// Compares names exactly and gives a pointer into list, valid only as long as the list is
// unchanged; null when nobody has the name.
const CentreResident* centre_resident(const std::vector<CentreResident>& list, std::string_view name) {
    for (const CentreResident& c : list)
        if (c.resident.name == name) return &c;
    return nullptr;
}

}  // namespace centre
