/*
 * Reads the settings file and settles which folder the logs go to. The candidate places are tried
 * in order, and the first file that opens is parsed line by line into a ProgramSettings. Parsing
 * does no output itself: it collects problems, and read_settings prints them with the file's path.
 * The folder found there then competes with the one from the command line in chosen_log_place.
 */
#include "settings/program_settings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>

#include "formats/lines.h"
#include "logs/shared_session_logger.h"
#include "os/file_path.h"
#include "os/program_dir.h"
#include "os/user_data_dir.h"

namespace settings {

namespace {

// Carriage returns go too, so a value reads the same whether its line ends in CR LF or LF.
std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 0x7F would be where char is signed.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

bool has_control_character(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

ProgramSettings parse_settings(std::string_view text, const std::filesystem::path& base) {
    ProgramSettings settings;
    int log_dir_lines = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // Notepad's mark
    while (!text.empty()) {
        const std::string_view line = trimmed(formats::next_line(text));
        if (line.empty() || line.front() == '#') continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (name == "face_onset") {
            const std::string word = lower(value);
            // Any other word, an empty value included, turns it on, and a later line overrides an
            // earlier one.
            settings.face_onset = !(word == "off" || word == "0" || word == "no" || word == "false");
            continue;
        }
        if (name != "log_dir") continue;
        // Testing for exactly 2 reports the repetition once, however many more lines follow.
        if (++log_dir_lines == 2) settings.problems.push_back("log_dir is set more than once; the last line counts");
        // A folder's name with a NUL or another control character is a
        // slip of an editor: no row is ever written under it.
        if (has_control_character(value)) {
            // A folder from an earlier line is dropped as well, so a refused last line does not
            // leave the older folder in force.
            settings.log_dir.reset();
            settings.problems.push_back("log_dir holds a control character and is passed over");
        } else if (!value.empty()) {
            const std::filesystem::path folder = os::utf8_path(value);
            settings.log_dir = folder.is_absolute() ? folder : base / folder;
        }
    }
    return settings;
}

std::vector<std::filesystem::path> settings_file_places() {
    std::vector<std::filesystem::path> places{os::program_directory() / SETTINGS_FILE_NAME};
    // Added second because read_settings stops at the first file it can open; left out when the
    // system gives no such folder.
    if (auto data = os::user_data_directory()) places.push_back(*data / SETTINGS_FILE_NAME);
    return places;
}

ProgramSettings read_settings(const std::vector<std::filesystem::path>& places) {
    for (const std::filesystem::path& file : places) {
        std::ifstream in(file, std::ios::binary);
        // Only a file that cannot be opened is passed over. One that opens ends the search even
        // when it sets nothing, so settings from two places are never merged.
        if (!in) continue;
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ProgramSettings settings = parse_settings(text, file.parent_path());
        for (const std::string& problem : settings.problems) {
            std::cerr << "ondari: " << os::utf8_text(file) << ": " << problem << std::endl;
        }
        return settings;
    }
    return {};
}

logs::LogPlace chosen_log_place(const std::optional<std::filesystem::path>& from_command_line,
                          const ProgramSettings& settings) {
    const std::optional<std::filesystem::path> chosen = from_command_line ? from_command_line : settings.log_dir;
    if (!chosen) return logs::default_log_place();
    std::optional<std::filesystem::path> fallback;
    // Without a user data folder the place is built with no fallback.
    if (auto data = os::user_data_directory()) fallback = *data / "session_logs";
    std::error_code error;
    // A relative folder from the command line counts from the current directory, whereas
    // parse_settings has already joined one from the file to its base. If the absolute path cannot
    // be worked out, the folder is used as given.
    std::filesystem::path folder = std::filesystem::absolute(*chosen, error);
    if (error) folder = *chosen;
    return logs::LogPlace(std::move(folder), std::move(fallback), true);
}

}  // namespace settings
