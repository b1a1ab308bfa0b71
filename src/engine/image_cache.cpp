#include "engine/image_cache.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "os/file_path.h"
#include "platform/resources.h"

namespace engine {

namespace {

// Process-wide: a picture is decoded and scaled once per (path, size).
std::map<std::pair<std::string, int>, std::optional<gfx::Surface>>& cache() {
    static std::map<std::pair<std::string, int>, std::optional<gfx::Surface>> entries;
    return entries;
}

std::optional<gfx::Surface> load_scaled(const std::string& path, int max_size) {
    std::optional<gfx::Surface> loaded = gfx::load_png(path);
    if (!loaded) return std::nullopt;
    std::optional<gfx::Surface> picture = gfx::convert_for_display(*loaded);
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return std::nullopt;
    const double scale = std::min({static_cast<double>(max_size) / picture->width(),
                                   static_cast<double>(max_size) / picture->height(), 1.0});
    if (scale < 1.0) {
        const int width = std::max(1, static_cast<int>(picture->width() * scale));
        const int height = std::max(1, static_cast<int>(picture->height() * scale));
        return gfx::smooth_scale(*picture, width, height);
    }
    return picture;
}

}  // namespace

const gfx::Surface* load_icon(const std::string& file_name, int max_size) {
    static const std::filesystem::path icons_dir = os::utf8_path(platform::get_resource_path({"assets", "icons"}));
    return load_icon(file_name, max_size, icons_dir);
}

const gfx::Surface* load_icon(const std::string& file_name, int max_size, const std::filesystem::path& icons_dir) {
    const std::string path = os::utf8_text(icons_dir / os::utf8_path(file_name));
    auto key = std::make_pair(path, max_size);
    auto it = cache().find(key);
    if (it == cache().end()) it = cache().emplace(std::move(key), load_scaled(path, max_size)).first;
    return it->second ? &*it->second : nullptr;
}

std::size_t forget_missing_pictures() {
    return std::erase_if(cache(), [](const auto& entry) { return !entry.second; });
}

std::size_t image_cache_size() { return cache().size(); }

}  // namespace engine
