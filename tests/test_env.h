#pragma once

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

// The few operating-system calls the tests share, for Linux and Windows alike.
namespace test_env {

inline void set_env(const char* name, const char* value, bool overwrite = true) {
    if (!overwrite && std::getenv(name) != nullptr) return;
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

inline void unset_env(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

inline int process_id() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(::getpid());
#endif
}

// Whether a directory without write permission stops this process from
// creating files in it: not for root, and not on Windows, where a directory's
// read-only mark does not.
inline bool directory_permissions_bind() {
#ifdef _WIN32
    return false;
#else
    return ::geteuid() != 0;
#endif
}

// Local time is UTC from here on, for tests that check printed times.
inline void use_utc() {
#ifdef _WIN32
    _putenv_s("TZ", "UTC0");
    _tzset();
#else
    setenv("TZ", "UTC", 1);
    tzset();
#endif
}

// The moment a UTC calendar time names.
inline std::time_t utc_time(std::tm tm) {
#ifdef _WIN32
    return _mkgmtime(&tm);
#else
    return timegm(&tm);
#endif
}

// A fresh, empty directory of the test's own under the system's temporary directory.
inline std::filesystem::path make_temp_dir(std::string_view prefix) {
    std::random_device entropy;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
        const std::filesystem::path dir =
            base / (std::string(prefix) + std::to_string(process_id()) + "_" + std::to_string(entropy()));
        std::error_code error;
        if (std::filesystem::create_directory(dir, error)) return dir;
        if (error) throw std::filesystem::filesystem_error("cannot create a temporary directory", dir, error);
    }
}

// The names of the entries of dir, sorted.
inline std::vector<std::string> names_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace test_env
