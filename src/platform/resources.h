#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

// Where the program's own files (assets/) lie.
namespace platform {

// The directory that holds the program's files (assets/ lies there).
std::filesystem::path resource_base_dir();
std::string get_resource_path(std::string_view relative_path,
                              const std::filesystem::path& base = resource_base_dir());
std::string get_resource_path(std::initializer_list<std::string_view> parts,
                              const std::filesystem::path& base = resource_base_dir());

}  // namespace platform
