#pragma once

#include <filesystem>
#include <string>

// The whole text of a log as its file holds it now; empty when there is
// none yet or it cannot be read, and always in the browser, whose page
// reads its own store.
namespace logs {

std::string stored_log_text(const std::filesystem::path& path);

}  // namespace logs
