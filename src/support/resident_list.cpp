/*
 * Reads the residents' CSV text into records, writes records back in the same form, and sorts and
 * searches them. Parsing goes line by line and drops a row at its first failed check, so a damaged
 * row does not cost the others. Names act as keys: each new row is looked up among those already
 * taken before it is added.
 */
#include "support/resident_list.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <tuple>

#include "support/csv.h"
#include "support/resident_names.h"

namespace support {

namespace {

// 0 to 999: far more levels than any game of the family has.
std::optional<int> level_number(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12" gives 12, while "12a" stops before its end and
    // "1000" is too long.
    if (text.empty() || text.size() > 3 || error != std::errc() || ptr != end || value < 0) return std::nullopt;
    return value;
}

}  // namespace

std::vector<Resident> parse_resident_list(std::string_view text) {
    std::vector<Resident> residents;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // saved again by a spreadsheet
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its line feed; then all the remaining text is consumed, which
        // ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line == RESIDENTS_LIST_HEADER) continue;
        const auto fields = split_csv_line(line);
        if (!fields || fields->size() != 4) continue;
        const CleanName name = clean_name((*fields)[0]);
        const std::optional<int> level = level_number((*fields)[3]);
        // A name counts only if clean_name leaves it exactly as stored, so no row is taken in
        // under a changed name.
        if (name.problem != NameProblem::none || name.name != (*fields)[0] || !level) continue;
        if (find_resident(residents, name.name)) continue;
        residents.push_back({name.name, (*fields)[1], (*fields)[2], *level});
    }
    return residents;
}

std::string resident_list_text(const std::vector<Resident>& residents) {
    std::string text = std::string(RESIDENTS_LIST_HEADER) + "\r\n";
    for (const Resident& r : residents) {
        text += csv_line({r.name, r.added_at, r.last_played, std::to_string(r.continue_level)});
    }
    return text;
}

void sort_for_choosing(std::vector<Resident>& residents) {
    // Local time texts sort as the times do; an empty one (never played) last.
    std::stable_sort(residents.begin(), residents.end(), [](const Resident& a, const Resident& b) {
        // Swapping a and b in the first two places sorts those descending while the name stays
        // ascending: last_played 2025-04-01T14:30:00 comes before 2025-03-14T10:02:05.
        return std::tie(b.last_played, b.added_at, a.name) < std::tie(a.last_played, a.added_at, b.name);
    });
}

const Resident* find_resident(const std::vector<Resident>& residents, std::string_view name) {
    const auto it = std::find_if(residents.begin(), residents.end(), [name](const Resident& r) { return r.name == name; });
    return it == residents.end() ? nullptr : &*it;
}

// The pointer leads into the vector, so writing through it changes the list. Do not keep it across
// adding, removing or sorting entries.
Resident* find_resident(std::vector<Resident>& residents, std::string_view name) {
    const auto it = std::find_if(residents.begin(), residents.end(), [name](const Resident& r) { return r.name == name; });
    return it == residents.end() ? nullptr : &*it;
}

}  // namespace support
