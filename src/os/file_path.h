#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Paths as UTF-8 text and back. The narrow strings of std::filesystem and of
// the C library mean the system's code page on Windows, which cannot hold
// every folder name (Korean letters on a Western system); SDL takes UTF-8.
// So a path that travels as text is UTF-8 on every platform.
namespace os {

inline std::string utf8_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

inline std::filesystem::path utf8_path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace os
