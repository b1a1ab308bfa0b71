#pragma once

#include <filesystem>

namespace support {

// The directory that holds the running program's files (its executable's
// directory), absolute with links resolved; "/" in the browser.
std::filesystem::path program_directory();

}  // namespace support
