/*
 * Resolves the located program directory once and keeps it for the run, and tells an installed
 * copy by its marker file.
 */
#include "os/program_dir.h"

#include <system_error>

namespace os {

namespace {

std::filesystem::path resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(path, error);
    if (!error) return canonical;
    // canonical fails when the path does not exist; the absolute form may still contain links.
    return std::filesystem::absolute(path, error);
}

}  // namespace

bool is_installed_copy(const std::filesystem::path& program_dir) {
    std::error_code error;
    return std::filesystem::is_regular_file(program_dir / INSTALLED_MARKER, error);
}

std::filesystem::path program_directory() {
    static const std::filesystem::path directory = resolved(locate_program_directory());
    return directory;
}

}  // namespace os
