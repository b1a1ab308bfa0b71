#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "gfx/surface.h"

namespace engine {

// The pictures of one folder (the game's assets/icons), each (file, size)
// pair decoded and scaled once, failures included, until forget_missing().
// The entry makes one and hands it to the game.
class ImageCache {
public:
    explicit ImageCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The picture, shrunk to fit a square of max_size; nullptr when it cannot be loaded.
    const gfx::Surface* load(const std::string& file_name, int max_size);
    // Lets every failed (file, size) pair be tried again at its next use; the
    // pictures loaded stay. For pictures that arrive after the start (the
    // browser's faces). Returns how many failures were forgotten.
    std::size_t forget_missing();
    // Entries held, loaded or failed.
    std::size_t size() const { return entries_.size(); }

private:
    std::filesystem::path folder_;
    std::map<std::pair<std::string, int>, std::optional<gfx::Surface>> entries_;
};

// The folder of the running program's pictures.
std::filesystem::path icons_folder();

}  // namespace engine
