#include <windows.h>

#include <string>
#include <system_error>

#include "os/program_dir.h"

namespace os {

// The running executable's own path, in UTF-16 so that any folder name
// survives; the buffer grows until the whole path fits (long paths).
std::filesystem::path locate_program_directory() {
    std::wstring buffer(MAX_PATH, L'\0');
    while (buffer.size() <= 32768) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) break;
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer).parent_path();
        }
        buffer.resize(buffer.size() * 2);
    }
    std::error_code error;
    return std::filesystem::current_path(error);
}

}  // namespace os
