#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "gfx/surface.h"

namespace engine {

// A picture under assets/icons, shrunk to fit a square of max_size, or
// nullptr when it cannot be loaded. Every (file, size) pair is loaded once
// for the whole run, failures included, until forget_missing_pictures().
const gfx::Surface* load_icon(const std::string& file_name, int max_size);
// The same with the icons directory given (tests point it elsewhere).
const gfx::Surface* load_icon(const std::string& file_name, int max_size, const std::filesystem::path& icons_dir);

// Lets every failed (file, size) pair be tried again at its next use; the
// pictures loaded stay. For pictures that arrive after the start (the
// browser's faces). Returns how many failures were forgotten.
std::size_t forget_missing_pictures();

// Entries held, loaded or failed.
std::size_t image_cache_size();

}  // namespace engine
