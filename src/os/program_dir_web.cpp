#include "os/program_dir.h"

namespace os {

// The browser build's files are packed at the root of its file system.
std::filesystem::path locate_program_directory() { return "/"; }

}  // namespace os
