/*
 * Reads a log's bytes unchanged; a file that cannot be opened gives an empty string.
 */
#include <fstream>
#include <iterator>

#include "logs/log_text.h"

namespace logs {

std::string stored_log_text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace logs
