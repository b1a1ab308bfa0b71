#include "support/program_dir.h"

#include <SDL.h>

#include <system_error>

namespace support {

namespace {

std::filesystem::path resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(path, error);
    if (!error) return canonical;
    return std::filesystem::absolute(path, error);
}

std::filesystem::path find_program_directory() {
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path path(base);
        SDL_free(base);
        return resolved(path);
    }
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return resolved(exe.parent_path());
    return resolved(std::filesystem::current_path(error));
}

}  // namespace

std::filesystem::path program_directory() {
    static const std::filesystem::path directory = find_program_directory();
    return directory;
}

}  // namespace support
