/*
 * Asks SDL first, then the /proc/self/exe link, and settles for the working directory when both
 * fail.
 */
#include <SDL.h>

#include <system_error>

#include "support/program_dir.h"

namespace support {

std::filesystem::path locate_program_directory() {
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path path(base);
        // SDL owns this allocation; path already holds its own copy.
        SDL_free(base);
        return path;
    }
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return exe.parent_path();
    return std::filesystem::current_path(error);
}

}  // namespace support
