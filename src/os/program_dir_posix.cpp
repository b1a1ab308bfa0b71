#include <system_error>

#include "os/program_dir.h"

namespace os {

// Linux names the running executable in /proc, its links resolved; where
// that cannot be read, the current directory stands in.
std::filesystem::path locate_program_directory() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return exe.parent_path();
    return std::filesystem::current_path(error);
}

}  // namespace os
