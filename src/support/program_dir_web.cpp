#include "support/program_dir.h"

namespace support {

// The browser build's files are packed at the root of its file system.
std::filesystem::path locate_program_directory() { return "/"; }

}  // namespace support
