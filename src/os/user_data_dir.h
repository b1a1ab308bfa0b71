#pragma once

#include <filesystem>
#include <optional>

// Where this user's own copy of the game keeps its data when the folder
// beside the program cannot take it: user_data_dir_posix.cpp gives the XDG
// place, a Windows file beside it %LOCALAPPDATA%\Ondari.
namespace os {

// $XDG_DATA_HOME/ondari, by default ~/.local/share/ondari; absent when the
// user has no home directory.
std::optional<std::filesystem::path> user_data_directory();

}  // namespace os
