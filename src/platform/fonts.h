#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/font.h"
#include "platform/resources.h"

// The font the screens are drawn in: the files shipped beside the program,
// else the system's Korean family, else the compiled-in face.
namespace platform {

// The system font family to ask for, lower case without spaces.
std::string get_font_name();
// The same for a given platform identifier.
std::string font_family_for(std::string_view identifier);

// The font file candidates that exist, in the order they are tried.
std::vector<std::string> get_font_paths(const std::filesystem::path& base = resource_base_dir());
// First font file candidate that exists, if any.
std::optional<std::string> get_font_path(const std::filesystem::path& base = resource_base_dir());
// Always a font: the first file that opens, else the system family, else the
// compiled-in face.
gfx::Font load_ui_font(int size, const std::filesystem::path& base = resource_base_dir());
// The same face for a screen of that scale (gfx::Surface): opened at its size
// in pixels, measured in layout units.
gfx::Font load_ui_font_scaled(int size, double scale);

}  // namespace platform
