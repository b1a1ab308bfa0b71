/*
 * Turns the text of the residents' list into rows and back. Reading checks each line against the
 * rows accepted before it, and a line that fails is set aside with its position; writing puts it
 * back at that position. Writing also gives ids to rows that lack one, so it changes the file it
 * is handed. The finders return pointers into the vector they search, which hold only until that
 * vector grows or loses rows.
 */
#include "residents/resident_list.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <tuple>

#include "formats/csv.h"
#include "formats/lines.h"
#include "os/random_id.h"
#include "residents/resident_names.h"

namespace residents {

namespace {

// 0 to 999: far more levels than any game of the family has.
std::optional<int> level_number(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is no digit, so ptr must have reached the end:
    // "3a" fails. Three characters at most keep the value at 999 or below.
    if (text.empty() || text.size() > 3 || error != std::errc() || ptr != end || value < 0) return std::nullopt;
    return value;
}

// Lower-case hex, as new_resident_id makes them.
bool is_resident_id(std::string_view text) {
    return text.size() >= 4 && text.size() <= 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool has_id(const ResidentListFile& file, std::string_view id) {
    return std::any_of(file.rows.begin(), file.rows.end(), [id](const Resident& r) { return r.id == id; });
}

// The row of a line, or nothing when it cannot be read as one: a name the
// game would not keep as it stands, a level that is no number, a column too
// many or too few, an id twice, a living name twice.
std::optional<Resident> read_row(std::string_view line, const ResidentListFile& so_far) {
    const auto fields = formats::split_csv_line(line);
    if (!fields || fields->size() < 4 || fields->size() > 6) return std::nullopt;
    const std::vector<std::string>& f = *fields;
    const std::optional<int> level = level_number(f[3]);
    if (!level) return std::nullopt;
    Resident row{f[0], f[1], f[2], *level, f.size() >= 5 ? f[4] : std::string()};
    // A row of four columns passes with an empty id, but one with a fifth column must carry a good
    // id. Of two rows with the same id the first stays and the second counts as unreadable.
    if (f.size() >= 5 && (!is_resident_id(row.id) || has_id(so_far, row.id))) return std::nullopt;
    if (f.size() == 6) {
        if (f[5] != "0" && f[5] != "1") return std::nullopt;
        row.adapt_strength = f[5] == "1";
    }
    if (row.name.empty()) {
        // A removed person: the id alone.
        if (row.id.empty()) return std::nullopt;
        // Returned before the name checks, since removed people all share the empty name and only
        // their ids tell them apart.
        return row;
    }
    const CleanName name = clean_name(row.name);
    // A name that tidying would alter is refused, not corrected: "Kim " cleans to "Kim", which
    // differs, so the line is kept as it stands.
    if (name.problem != NameProblem::none || name.name != row.name) return std::nullopt;
    if (find_resident(so_far.rows, row.name)) return std::nullopt;
    return row;
}

}  // namespace

ResidentListFile parse_resident_file(std::string_view text) {
    ResidentListFile file;
    // Left in place, these three bytes would stick to the header, which would then match none of
    // the known ones and be kept as an unreadable row.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // saved again by a spreadsheet
    while (!text.empty()) {
        const std::string_view line = formats::next_line(text);
        if (line.empty() || line == RESIDENTS_LIST_HEADER || line == RESIDENTS_LIST_HEADER_WITHOUT_SWITCH ||
            line == RESIDENTS_LIST_HEADER_WITHOUT_ID) continue;
        if (std::optional<Resident> row = read_row(line, file)) {
            file.rows.push_back(std::move(*row));
        } else {
            // For a good, a bad and a good line, the bad one is stored with 1, as one row was read
            // before it.
            file.unreadable.emplace_back(file.rows.size(), std::string(line));
        }
    }
    return file;
}

std::string new_resident_id(const ResidentListFile& file) {
    while (true) {
        std::string id = os::random_hex_id(os::RESIDENT_ID_DIGITS);
        if (!has_id(file, id)) return id;
    }
}

std::string resident_file_text(ResidentListFile& file) {
    // Ids come before any text is made. Each new one is put in its row at once, so the next is
    // checked against it too.
    for (Resident& r : file.rows) {
        if (r.id.empty()) r.id = new_resident_id(file);
    }
    std::string text = std::string(RESIDENTS_LIST_HEADER) + "\r\n";
    std::size_t next_unreadable = 0;
    const auto unreadable_before = [&](std::size_t row) {
        // Writes the set-aside lines that belong before this row. One stored with 1 is passed over
        // at row 0 and written at row 1, between the two good rows.
        for (; next_unreadable < file.unreadable.size() && file.unreadable[next_unreadable].first <= row;
             ++next_unreadable) {
            text += file.unreadable[next_unreadable].second + "\r\n";
        }
    };
    for (std::size_t i = 0; i < file.rows.size(); ++i) {
        unreadable_before(i);
        const Resident& r = file.rows[i];
        text += formats::csv_line({r.name, r.added_at, r.last_played, std::to_string(r.continue_level), r.id,
                          r.adapt_strength ? "1" : "0"});
    }
    // Lines that stood after the last readable row carry rows.size(), which the loop above never
    // reaches.
    unreadable_before(file.rows.size());
    return text;
}

std::vector<Resident> parse_resident_list(std::string_view text) {
    std::vector<Resident> residents = parse_resident_file(text).rows;
    std::erase_if(residents, [](const Resident& r) { return r.name.empty(); });
    return residents;
}

void sort_for_choosing(std::vector<Resident>& residents) {
    // Local time texts sort as the times do; an empty one (never played) last.
    std::stable_sort(residents.begin(), residents.end(), [](const Resident& a, const Resident& b) {
        // The first two fields have a and b swapped, which puts later times first; the name is not
        // swapped and so sorts upwards.
        return std::tie(b.last_played, b.added_at, a.name) < std::tie(a.last_played, a.added_at, b.name);
    });
}

const Resident* find_resident(const std::vector<Resident>& residents, std::string_view name) {
    // Without this an empty name would match the first removed person's row.
    if (name.empty()) return nullptr;
    const auto it = std::find_if(residents.begin(), residents.end(), [name](const Resident& r) { return r.name == name; });
    return it == residents.end() ? nullptr : &*it;
}

Resident* find_resident(std::vector<Resident>& residents, std::string_view name) {
    return const_cast<Resident*>(find_resident(std::as_const(residents), name));
}

Resident* find_resident_by_id(std::vector<Resident>& residents, std::string_view id) {
    // Rows not yet given an id hold an empty one, so an empty id would match the first of them.
    if (id.empty()) return nullptr;
    const auto it = std::find_if(residents.begin(), residents.end(), [id](const Resident& r) { return r.id == id; });
    return it == residents.end() ? nullptr : &*it;
}

}  // namespace residents
