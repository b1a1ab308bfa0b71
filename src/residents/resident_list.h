#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The list of the residents who play at this place, and its text form: a
// CSV file beside the logs (UTF-8, CR LF), the same text in the browser.
//
//   player,added_at,last_played,continue_level,id
//   김순자,2025-03-14T10:02:05,2025-04-01T14:30:00,3,3f9c01ab
//   ,2025-03-20T09:00:00,,0,77d2e410
//
// The id is given when a person is added and never changes or comes again:
// the players file and the answer log name people by it, so this list alone
// holds names. continue_level is the level at which the person's unfinished
// game goes on (1 to 20), 0 once a game was played to its end or none was
// begun. A removed person's row keeps only the id (the second row above),
// so that no one else is ever given it. Lists written before ids existed
// have four columns; their rows get ids when the list is next written.
// adapt_strength is the staff's switch that lets the faces' strength follow
// the person (1) or keeps them full (0); lists from before it read as on.
namespace residents {

inline constexpr std::string_view RESIDENTS_LIST_HEADER =
    "player,added_at,last_played,continue_level,id,adapt_strength";
inline constexpr std::string_view RESIDENTS_LIST_HEADER_WITHOUT_SWITCH =
    "player,added_at,last_played,continue_level,id";
inline constexpr std::string_view RESIDENTS_LIST_HEADER_WITHOUT_ID = "player,added_at,last_played,continue_level";

struct Resident {
    std::string name;         // empty once the person is removed
    std::string added_at;     // local time text
    std::string last_played;  // the start of the person's last session; empty before the first
    int continue_level = 0;
    std::string id = {};  // empty in a list written before ids, until it is written again
    bool adapt_strength = true;
    friend bool operator==(const Resident&, const Resident&) = default;
};

// The list as its text holds it: every row it can read, removed people
// included, and the rows it cannot read, kept as they stand so that a
// rewrite never loses one (a row typed by hand, a spreadsheet's change).
struct ResidentListFile {
    std::vector<Resident> rows;
    // Each row that cannot be read, without its line end, after the number
    // of readable rows that came before it.
    std::vector<std::pair<std::size_t, std::string>> unreadable;
};

ResidentListFile parse_resident_file(std::string_view text);
// The text of file, with the new header; a row without an id is given one
// first (a list from before ids).
std::string resident_file_text(ResidentListFile& file);
// A new id that no row of file has.
std::string new_resident_id(const ResidentListFile& file);

// The people on the list (removed ones left out). Of two rows with one name
// (two copies that added the same person where the folder keeps no locks)
// the first counts, so a name is never two people.
std::vector<Resident> parse_resident_list(std::string_view text);

// The order the chooser shows: the last to play first, then the newest
// added, then by name.
void sort_for_choosing(std::vector<Resident>& residents);

// The person of that name (or id) in the list, or null; removed people have no name.
const Resident* find_resident(const std::vector<Resident>& residents, std::string_view name);
Resident* find_resident(std::vector<Resident>& residents, std::string_view name);
Resident* find_resident_by_id(std::vector<Resident>& residents, std::string_view id);

}  // namespace residents
