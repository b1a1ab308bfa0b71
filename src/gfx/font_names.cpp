#include "gfx/font_names.h"

#include <array>
#include <cctype>

namespace gfx {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool is_font_file(std::string_view file) {
    const std::string name = lower(file);
    for (std::string_view ending : {".ttf", ".ttc", ".otf"}) {
        if (name.ends_with(ending)) return true;
    }
    return false;
}

// The list's names end in the format, "(TrueType)" or "(OpenType)".
std::string_view without_format(std::string_view faces) {
    while (!faces.empty() && faces.back() == ' ') faces.remove_suffix(1);
    if (faces.ends_with(')')) {
        if (const auto open = faces.rfind('('); open != std::string_view::npos) faces = faces.substr(0, open);
    }
    return faces;
}

// 0 the regular face, 1 another upright face, 2 a slanted one; none when the
// face is not of the family. "Arial Black" counts as a face of "Arial" only
// when nothing better is there.
std::optional<int> face_rank(std::string_view family, const std::string& face) {
    if (!face.starts_with(family)) return std::nullopt;
    const std::string_view style = std::string_view(face).substr(family.size());
    static constexpr std::array<std::string_view, 4> regular = {"", "regular", "normal", "book"};
    for (std::string_view name : regular) {
        if (style == name) return 0;
    }
    if (style.find("italic") != std::string_view::npos || style.find("oblique") != std::string_view::npos) return 2;
    return 1;
}

}  // namespace

std::string folded_font_name(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (const char ch : name) {
        if (ch == ' ') continue;
        key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    return key;
}

std::optional<std::string> pick_family_file(std::string_view family,
                                            const std::vector<InstalledFontEntry>& entries) {
    if (family.empty()) return std::nullopt;
    std::optional<std::string> best;
    int best_rank = 0;
    for (const InstalledFontEntry& entry : entries) {
        if (!is_font_file(entry.file)) continue;
        std::string_view faces = without_format(entry.faces);
        // A collection names each face it holds, joined by "&".
        while (!faces.empty()) {
            const auto amp = faces.find('&');
            const std::string face = folded_font_name(faces.substr(0, amp));
            faces = amp == std::string_view::npos ? std::string_view() : faces.substr(amp + 1);
            const std::optional<int> rank = face_rank(family, face);
            if (!rank) continue;
            if (!best || *rank < best_rank || (*rank == best_rank && entry.file < *best)) {
                best = entry.file;
                best_rank = *rank;
            }
        }
    }
    return best;
}

}  // namespace gfx
