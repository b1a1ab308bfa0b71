#pragma once

#include <string>
#include <string_view>
#include <vector>

// The list of the residents who play at this place, and its text form: a
// CSV file beside the logs (UTF-8, CR LF), the same text in the browser.
//
//   player,added_at,last_played,continue_level
//   김순자,2025-03-14T10:02:05,2025-04-01T14:30:00,3
//
// continue_level is the level at which the person's unfinished game goes on
// (1 to 20), 0 once a game was played to its end or none was begun.
namespace support {

inline constexpr std::string_view RESIDENTS_LIST_HEADER = "player,added_at,last_played,continue_level";

struct Resident {
    std::string name;
    std::string added_at;     // local time text
    std::string last_played;  // the start of the person's last session; empty before the first
    int continue_level = 0;
    friend bool operator==(const Resident&, const Resident&) = default;
};

// Rows that cannot be read are passed over; of two rows with one name (two
// copies that added the same person where the folder keeps no locks) the
// first counts, so a name is never two people.
std::vector<Resident> parse_resident_list(std::string_view text);
std::string resident_list_text(const std::vector<Resident>& residents);

// The order the chooser shows: the last to play first, then the newest
// added, then by name.
void sort_for_choosing(std::vector<Resident>& residents);

// The person of that name in the list, or null.
const Resident* find_resident(const std::vector<Resident>& residents, std::string_view name);
Resident* find_resident(std::vector<Resident>& residents, std::string_view name);

}  // namespace support
