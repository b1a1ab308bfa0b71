#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "logs/owner_lock.h"

// A copy makes a new log, or replaces a side file, in a hidden file beside
// it (.<file name>.<numbers>) that it holds for as long as the file exists
// (log_file_posix.cpp, log_file_windows.cpp). A copy killed meanwhile
// leaves that file behind; the next copy that starts takes it over.
namespace logs {

// A hidden file whose copy has ended, held until the object goes, which
// removes it.
struct Leftover {
    std::filesystem::path path;
    std::string text;  // all it holds; empty for a file too large to be a new log's
    OwnerLock hold;
};

// The hidden files of file_name in dir that no running copy holds.
std::vector<Leftover> take_leftovers(const std::filesystem::path& dir, std::string_view file_name);

// The one row of a new log's hidden file (its header, then the first row):
// a killed copy's first row, which may be in the log already. Empty for
// anything else (a side file's half-made replacement, which goes).
std::string first_row_of(const Leftover& leftover, std::string_view header_line);

}  // namespace logs
