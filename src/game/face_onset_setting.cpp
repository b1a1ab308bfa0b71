/*
 * Reads the on/off switch for the faces' movement out of a settings text, line by line.
 * read_face_onset picks the file and parse_face_onset gives the answer, which stays on unless a
 * line turns it off.
 */
#include "game/face_onset_setting.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

namespace game {

namespace {

std::string_view trimmed(std::string_view text) {
    // The file is read in binary, so Windows line ends leave a '\r' to trim here.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

std::string lower(std::string_view text) {
    std::string out(text);
    // Goes through unsigned char because tolower is undefined for negative values, which bytes of
    // Korean text can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

bool parse_face_onset(std::string_view text) {
    bool on = true;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // Notepad's mark
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // The last line may have no '\n'; npos + 1 would wrap to 0, remove nothing and loop for
        // ever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || trimmed(line.substr(0, equals)) != "face_onset") continue;
        const std::string value = lower(trimmed(line.substr(equals + 1)));
        // A later line overrules an earlier one: "off" followed by "on" ends as on.
        on = !(value == "off" || value == "0" || value == "no" || value == "false");
    }
    return on;
}

bool read_face_onset(const std::vector<std::filesystem::path>& places) {
    for (const std::filesystem::path& file : places) {
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        // The first file that opens decides, even without the line; later places are not read.
        return parse_face_onset(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
    return true;
}

}  // namespace game
