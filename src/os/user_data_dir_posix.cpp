#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "os/user_data_dir.h"

namespace os {

namespace {

// A variable's value when it is set to an absolute path; relative ones are
// to be ignored by the XDG rules.
std::optional<std::filesystem::path> absolute_from(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || std::string_view(value).empty()) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> home_directory() {
    if (auto home = absolute_from("HOME")) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        std::filesystem::path path(entry->pw_dir);
        if (path.is_absolute()) return path;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> user_data_directory() {
    if (auto data_home = absolute_from("XDG_DATA_HOME")) return *data_home / "ondari";
    if (auto home = home_directory()) return *home / ".local" / "share" / "ondari";
    return std::nullopt;
}

}  // namespace os
