/*
 * Loads PNG pictures from one folder, shrinks them to the wanted size and remembers each outcome
 * under its path and size. A failure is stored as an empty optional, so the file is not read again
 * until such entries are erased.
 */
#include "engine/image_cache.h"

#include <algorithm>

#include "os/file_path.h"
#include "platform/resources.h"

namespace engine {

namespace {

std::optional<gfx::Surface> load_scaled(const std::string& path, int max_size) {
    std::optional<gfx::Surface> loaded = gfx::load_png(path);
    if (!loaded) return std::nullopt;
    std::optional<gfx::Surface> picture = gfx::convert_for_display(*loaded);
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return std::nullopt;
    // The tighter side decides, and 1.0 rules out enlarging: 400 x 200 into 100 gives min(0.25,
    // 0.5, 1.0), so 100 x 50.
    const double scale = std::min({static_cast<double>(max_size) / picture->width(),
                                   static_cast<double>(max_size) / picture->height(), 1.0});
    if (scale < 1.0) {
        const int width = std::max(1, static_cast<int>(picture->width() * scale));
        // A thin picture would truncate to nothing: 1000 x 3 into 100 gives a height of 0.3,
        // raised to 1.
        const int height = std::max(1, static_cast<int>(picture->height() * scale));
        return gfx::smooth_scale(*picture, width, height);
    }
    return picture;
}

}  // namespace

const gfx::Surface* ImageCache::load(const std::string& file_name, int max_size) {
    const std::string path = os::utf8_text(folder_ / os::utf8_path(file_name));
    auto key = std::make_pair(path, max_size);
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::move(key), load_scaled(path, max_size)).first;
    // Points into the map, whose nodes stay put when others are added.
    return it->second ? &*it->second : nullptr;
}

std::size_t ImageCache::forget_missing() {
    return std::erase_if(entries_, [](const auto& entry) { return !entry.second; });
}

std::filesystem::path icons_folder() { return os::utf8_path(platform::get_resource_path({"assets", "icons"})); }

}  // namespace engine
