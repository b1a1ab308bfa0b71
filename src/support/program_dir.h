#pragma once

#include <filesystem>

namespace support {

// The directory that holds the running program's files (its executable's
// directory), absolute with links resolved; "/" in the browser.
std::filesystem::path program_directory();

// Where the system says the running program lies, as found: one file per
// platform (program_dir_posix.cpp, program_dir_windows.cpp, program_dir_web.cpp).
std::filesystem::path locate_program_directory();

}  // namespace support
