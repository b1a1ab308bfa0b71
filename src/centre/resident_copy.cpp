#include "centre/resident_copy.h"

#include "centre/json_read.h"
#include "centre/resident_state.h"
#include "centre/row_checks.h"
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
    if (!list) return std::nullopt;
    std::vector<CentreResident> residents;
    for (const formats::JsonValue& entry : *list) {
        CentreResident c{{}, training::StrengthStaircases(std::string(REST_MOOD)), {}, {}};
        c.resident.id = json_text(entry, "id");
        c.resident.name = json_text(entry, "name");
        if (!is_resident_id(c.resident.id) || residents::clean_name(c.resident.name).problem != residents::NameProblem::none)
            continue;
        c.resident.added_at = json_text(entry, "added_at");
        c.resident.last_played = json_text(entry, "last_played");
        c.resident.continue_level = static_cast<int>(json_integer(entry, "continue_level"));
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
        residents.push_back(std::move(c));
    }
    return residents;
}

std::optional<std::vector<CentreResident>> load_residents_copy(const std::filesystem::path& folder) {
    const std::optional<std::string> text = os::durable_file::read(folder / RESIDENTS_COPY_FILE);
    if (!text) return std::nullopt;
    return parse_centre_residents(*text);
}

bool save_residents_copy(const std::filesystem::path& folder, std::string_view json) {
    const std::filesystem::path file = folder / RESIDENTS_COPY_FILE;
    if (os::durable_file::replace(file, json)) return false;
    std::error_code error;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 error);
    return !error;
}

LocalNews local_news(const std::vector<residents::Resident>& local, const std::vector<CentreResident>& now,
                     const std::optional<std::vector<CentreResident>>& before) {
    LocalNews news;
    for (const residents::Resident& person : local) {
        if (person.name.empty()) continue;
        const CentreResident* there = centre_resident(now, person.name);
        if (!there) {
            // Renamed or removed at the centre since the last copy: that wins.
            const bool gone_there = before && centre_resident(*before, person.name);
            if (!gone_there) news.names.push_back(person.name);
            continue;
        }
        const CentreResident* was = by_id(before, there->resident.id);
        const bool changed_there = was && was->resident.adapt_strength != there->resident.adapt_strength;
        if (!changed_there && person.adapt_strength != there->resident.adapt_strength)
            news.adapt.emplace_back(there->resident.id, person.adapt_strength);
    }
    return news;
}

void follow_centre_list(residents::ResidentStore& local, const std::vector<CentreResident>& now,
                        const std::optional<std::vector<CentreResident>>& before) {
    std::vector<residents::Resident> mine = local.load();
    // Gone from the centre's list since the last copy: gone here too.
    if (before) {
        for (const CentreResident& was : *before) {
            if (by_id(now, was.resident.id) || !residents::find_resident(mine, was.resident.name)) continue;
            local.remove(was.resident.name);
        }
    }
    for (const CentreResident& c : now) {
        const CentreResident* was = by_id(before, c.resident.id);
        mine = local.load();
        if (!residents::find_resident(mine, c.resident.name) && was && was->resident.name != c.resident.name &&
            residents::find_resident(mine, was->resident.name)) {
            local.rename(was->resident.name, c.resident.name);
            mine = local.load();
        }
        const residents::Resident* here = residents::find_resident(mine, c.resident.name);
        if (!here) {
            residents::Resident added = c.resident;
            added.id.clear();
            local.add(added);
            continue;
        }
        if (c.resident.last_played > here->last_played) {
            residents::Resident progress = *here;
            progress.last_played = c.resident.last_played;
            progress.continue_level = c.resident.continue_level;
            local.save_progress(progress);
        }
        if (was && was->resident.adapt_strength != c.resident.adapt_strength &&
            here->adapt_strength != c.resident.adapt_strength)
            local.set_adapt_strength(c.resident.name, c.resident.adapt_strength);
    }
}

const CentreResident* centre_resident(const std::vector<CentreResident>& list, std::string_view name) {
    for (const CentreResident& c : list)
        if (c.resident.name == name) return &c;
    return nullptr;
}

}  // namespace centre
