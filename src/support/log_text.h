#pragma once

#include <filesystem>
#include <string>

// The whole text of a log as it is stored now: the file's, or in the
// browser the page's store's CSV of the log of that file name. Empty when
// there is none yet or it cannot be read.
namespace support {

std::string stored_log_text(const std::filesystem::path& path);

}  // namespace support
