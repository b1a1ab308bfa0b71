#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "residents/residents.h"
#include "training/strength_staircase.h"

// A paired device's copy of its centre's residents (the answer of GET
// /api/residents, kept beside the logs as it came), and how this device's
// own list follows it: the centre's list is the one every paired device
// shows, so a resident added, renamed or removed on one is so on all, and
// one who played elsewhere goes on here where they left off. The copy is
// what the device goes on with while the centre cannot be reached.
namespace centre {

inline constexpr std::string_view RESIDENTS_COPY_FILE = "ondari_centre_residents.json";

struct CentreResident {
    residents::Resident resident;  // under the centre's id
    training::StrengthStaircases strengths;
    std::string strengths_up_to;
    std::string last_checkup;
};

// The residents of the route's answer; nothing when it does not read as one.
std::optional<std::vector<CentreResident>> parse_centre_residents(std::string_view json);

// The copy kept beside the logs; nothing when there is none (or it is damaged).
std::optional<std::vector<CentreResident>> load_residents_copy(const std::filesystem::path& folder);
// Kept readable by this device's user alone: it holds names.
bool save_residents_copy(const std::filesystem::path& folder, std::string_view json);

// Which of this device's residents each of the centre's was at the last
// round: the centre's id, this list's id.
inline constexpr std::string_view CENTRE_IDS_FILE = "ondari_centre_ids.csv";
using IdPairs = std::map<std::string, std::string>;
IdPairs pair_ids(const std::vector<residents::Resident>& local, const std::vector<CentreResident>& now);
IdPairs load_id_pairs(const std::filesystem::path& folder);
bool save_id_pairs(const std::filesystem::path& folder, const IdPairs& pairs);

// What this device tells the centre before it follows its list: names on
// its own list that the centre does not have; a resident renamed here, or
// removed here (their row left with its id alone), since the last round;
// the staff's switch where it was changed here (it differs from the
// centre's, which has not changed since the last copy). What the centre
// changed since the last copy wins over a change here.
struct LocalNews {
    std::vector<std::string> names;
    std::vector<std::pair<std::string, std::string>> renamed;  // the centre's id, the name here
    std::vector<std::string> removed;                          // the centre's ids
    std::vector<std::pair<std::string, bool>> adapt;           // by the centre's id
};
// local: every row of this device's list, removed people's too.
LocalNews local_news(const std::vector<residents::Resident>& local, const std::vector<CentreResident>& now,
                     const std::optional<std::vector<CentreResident>>& before, const IdPairs& paired);

// Makes the device's list follow the centre's: people new there are added
// here, with their progress; one renamed or removed there (since the copy
// before) is so here; a later game there moves the progress here; the
// switch changed there is changed here.
void follow_centre_list(residents::ResidentStore& local, const std::vector<CentreResident>& now,
                        const std::optional<std::vector<CentreResident>>& before);

// The centre's entry for this device's resident (the same name).
const CentreResident* centre_resident(const std::vector<CentreResident>& list, std::string_view name);

}  // namespace centre
