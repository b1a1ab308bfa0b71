#include "platform/resources.h"

#include "os/file_path.h"
#include "os/program_dir.h"

namespace platform {

namespace fs = std::filesystem;

// The program's files lie beside it, wherever it was unpacked or installed.
fs::path resource_base_dir() { return os::program_directory(); }

std::string get_resource_path(std::string_view relative_path, const fs::path& base) {
    return os::utf8_text(base / os::utf8_path(relative_path));
}

std::string get_resource_path(std::initializer_list<std::string_view> parts, const fs::path& base) {
    fs::path path = base;
    for (std::string_view part : parts) path /= os::utf8_path(part);
    return os::utf8_text(path);
}

}  // namespace platform
