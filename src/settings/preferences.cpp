/*
 * Keeps on/off switches in a tab-separated text file that is read whole for each lookup and
 * rewritten whole for each change. Nothing is cached between calls: both get and set start from
 * read, which turns the file's text into entries through from_text. A set then replaces one entry
 * and sends the full list through to_text and write_file. The main folder is tried first and the
 * fallback folder, if there is one, second, for reading as well as for writing.
 */
#include "settings/preferences.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "formats/lines.h"

namespace settings {

namespace {

constexpr std::string_view HEADER =
    "# Ondari: switches kept on this device. name<TAB>on|off<TAB>person; an empty person is the device.\n";

// The percent sign is escaped along with the separators, or a person holding the plain text "%09"
// would come back as a tab. A tab inside "a<TAB>b" gives "a%09b", and "50%" gives "50%25"; other
// bytes, UTF-8 included, pass unchanged.
std::string escape(std::string_view person) {
    std::string out;
    for (const char c : person) {
        if (c == '%' || c == '\t' || c == '\r' || c == '\n') {
            static constexpr char HEX[] = "0123456789ABCDEF";
            out += '%';
            out += HEX[(static_cast<unsigned char>(c) >> 4) & 0xF];
            out += HEX[static_cast<unsigned char>(c) & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes escape and gives nothing for a malformed sequence, so that from_text can drop the line
// instead of keeping a wrong person.
std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the sign: in "a%4" the sign is at 1, and 1 + 2 reaches the size
        // of 3, so the text is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hex_digit(text[i + 1]);
        const int low = hex_digit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// Nothing means the file could not be opened, while an empty file gives an empty string; read
// turns to the fallback folder only for the first.
std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Written beside the file and renamed over it, so that a cut-off write never
// leaves half a file.
bool write_file(const std::filesystem::path& folder, const std::string& text) {
    std::error_code error;
    // A failure here is not checked, because the open below then fails and reports it.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path target = folder / PREFERENCES_FILE;
    std::filesystem::path part = target;
    part += ".new";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        // The stream buffers its output, so a full disk may show only once the text is flushed;
        // without this the check below could pass too early.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(part, error);
            return false;
        }
    }
    // The stream's block has ended by now, so the file is closed before it is renamed; Windows can
    // refuse to rename an open one.
    std::filesystem::rename(part, target, error);
    if (error) {
        std::filesystem::remove(part, error);
        return false;
    }
    return true;
}

}  // namespace

Preferences::Preferences(logs::LogPlace place) : place_(std::move(place)) {}

std::string Preferences::to_text(const std::vector<Entry>& entries) {
    std::string text(HEADER);
    for (const Entry& entry : entries) {
        text += entry.name;
        text += '\t';
        text += entry.on ? "on" : "off";
        text += '\t';
        text += escape(entry.person);
        text += '\n';
    }
    return text;
}

std::vector<Preferences::Entry> Preferences::from_text(std::string_view text) {
    std::vector<Entry> entries;
    while (!text.empty()) {
        const std::string_view line = formats::next_line(text);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t first = line.find('\t');
        // With no first tab, the not-found value is carried into second, so the one test below
        // covers both missing tabs. For "x<TAB>on<TAB>", first is 1, second is 4, the value is the
        // two characters from 2, and the person is empty.
        const std::size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
        if (second == std::string_view::npos || first == 0) continue;
        const std::string_view value = line.substr(first + 1, second - first - 1);
        if (value != "on" && value != "off") continue;
        const std::optional<std::string> person = unescape(line.substr(second + 1));
        if (!person) continue;
        entries.push_back({std::string(line.substr(0, first)), *person, value == "on"});
    }
    return entries;
}

std::vector<Preferences::Entry> Preferences::read() const {
    std::optional<std::string> text = read_file(place_.dir / PREFERENCES_FILE);
    if (!text && place_.fallback_dir) text = read_file(*place_.fallback_dir / PREFERENCES_FILE);
    return text ? from_text(*text) : std::vector<Entry>{};
}

std::optional<bool> Preferences::get(std::string_view name, std::string_view person) const {
    const std::vector<Entry> entries = read();
    // The last line for a switch counts.
    const auto found = std::find_if(entries.rbegin(), entries.rend(), [&](const Entry& entry) {
        return entry.name == name && entry.person == person;
    });
    if (found == entries.rend()) return std::nullopt;
    return found->on;
}

bool Preferences::set(std::string_view name, std::string_view person, bool on) {
    // Since the file is rebuilt from these entries, notes and lines that from_text skipped do not
    // survive a change.
    std::vector<Entry> entries = read();
    // Removes every entry for this name and person, so duplicates in the file shrink to the one
    // added next.
    std::erase_if(entries, [&](const Entry& entry) { return entry.name == name && entry.person == person; });
    entries.push_back({std::string(name), std::string(person), on});
    const std::string text = to_text(entries);
    if (write_file(place_.dir, text)) return true;
    return place_.fallback_dir && write_file(*place_.fallback_dir, text);
}

}  // namespace settings
