#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Font names as the system font lookup compares them.
namespace gfx {

// Lower case without spaces: "Malgun Gothic" -> "malgungothic".
std::string folded_font_name(std::string_view name);

// One entry of Windows' list of installed fonts: the faces a file holds, as
// the list names them ("Malgun Gothic Bold (TrueType)", "Cambria & Cambria
// Math (TrueType)"), and the file.
struct InstalledFontEntry {
    std::string faces;
    std::string file;
};

// The file of a family's regular face, else of another of its faces (upright
// before slanted); ties go to the lexically first file. Only TrueType and
// OpenType files count. family is folded (folded_font_name).
std::optional<std::string> pick_family_file(std::string_view family,
                                            const std::vector<InstalledFontEntry>& entries);

}  // namespace gfx
