/*
 * Finds the interface font by falling through three sources: existing files in a fixed order, the
 * platform's system family, then the built-in face. load_ui_font walks that chain over the paths
 * from get_font_paths, and the scaled loader goes through it too.
 */
#include "platform/fonts.h"

#include <array>
#include <system_error>
#include <utility>

#include "os/file_path.h"
#include "platform/system.h"

namespace platform {

namespace fs = std::filesystem;

std::string font_family_for(std::string_view identifier) {
    if (identifier.starts_with("win")) return "malgungothic";
    if (identifier.starts_with("darwin")) return "applegothic";
    // Every other identifier ends here, "emscripten" and "unknown" included.
    return "notosanscjkkr";
}

std::string get_font_name() { return font_family_for(platform_identifier()); }

std::vector<std::string> get_font_paths(const fs::path& base) {
    // Joined part by part, so each path has the platform's own separators.
    const std::array<fs::path, 3> candidates = {fs::path("assets") / "fonts" / "malgun.ttf", "malgun.ttf",
                                                 "NotoSansKR-VF.ttf"};
    std::vector<std::string> paths;
    for (const fs::path& candidate : candidates) {
        const fs::path path = base / candidate;
        std::error_code error;
        // With the error_code form, a path that cannot be checked counts as missing instead of
        // throwing.
        if (fs::exists(path, error)) paths.push_back(os::utf8_text(path));
    }
    return paths;
}

std::optional<std::string> get_font_path(const fs::path& base) {
    std::vector<std::string> paths = get_font_paths(base);
    if (paths.empty()) return std::nullopt;
    return std::move(paths.front());
}

gfx::Font load_ui_font(int size, const fs::path& base) {
    // A damaged first file must not hide a good one after it.
    for (const std::string& path : get_font_paths(base)) {
        if (std::optional<gfx::Font> font = gfx::Font::open_file(path, size)) return std::move(*font);
    }
    try {
        return gfx::Font::open_system(get_font_name(), size);
    } catch (...) {
        // Any exception from the system lookup leads here; one thrown by open_default itself
        // reaches the caller.
        return gfx::Font::open_default(size);
    }
}

gfx::Font load_ui_font_scaled(int size, double scale) {
    // The file is opened at the pixel size first; set_scale then tells the font which scale that
    // size already includes.
    gfx::Font font = load_ui_font(gfx::to_pixels(size, scale));
    font.set_scale(scale);
    return font;
}

}  // namespace platform
