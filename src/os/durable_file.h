#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Small files that must survive a power cut whole: each write reaches the
// disk before it is reported done, and a file is replaced so that a cut at
// any moment leaves either the old or the new one. One file per platform
// (durable_file_posix.cpp, durable_file_windows.cpp).
namespace os::durable_file {

// Makes dir's entries (a file created, renamed or removed in it) reach the
// disk. True where the system did so, or where it has no such call
// (Windows, whose renames are written through instead).
bool sync_directory(const std::filesystem::path& dir);

// Puts text at path in place of what was there: written to path + ".tmp",
// synced, renamed over path, and the directory synced. On failure path
// keeps what it held and the temporary file is gone. The reason, or nothing.
std::optional<std::string> replace(const std::filesystem::path& path, std::string_view text);

// The same for a file that holds a secret or names: made readable by its
// owner alone from the moment it exists (never shared with a folder's
// group), so no other user can open it even briefly. Windows keeps a user's
// files private by the folder's permissions.
std::optional<std::string> replace_private(const std::filesystem::path& path, std::string_view text);

// Removes path and syncs its directory; a missing file is no failure.
bool remove(const std::filesystem::path& path);

// The whole of a small file; absent when it cannot be opened or read. Does
// not stand in the way of a rename over the file (Windows).
std::optional<std::string> read(const std::filesystem::path& path);

}  // namespace os::durable_file
