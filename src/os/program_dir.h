#pragma once

#include <filesystem>
#include <string_view>

namespace os {

// The directory that holds the running program's files (its executable's
// directory), absolute with links resolved; "/" in the browser.
std::filesystem::path program_directory();

// Where the system says the running program lies, as found: one file per
// platform (program_dir_posix.cpp, program_dir_windows.cpp, program_dir_web.cpp).
std::filesystem::path locate_program_directory();

// The small file the Windows installer writes beside ondari.exe. A copy with
// it was installed: an update replaces its folder and a removal deletes it,
// so its logs live in the user's data folder, never beside the program. A
// copy without it (unzipped, built, the Debian package) keeps today's place.
inline constexpr std::string_view INSTALLED_MARKER = "ondari-installed.txt";

// Whether the copy in this folder was installed (the marker lies in it).
bool is_installed_copy(const std::filesystem::path& program_dir);

}  // namespace os
