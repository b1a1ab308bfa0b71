#include <windows.h>

#include "logs/owner_lock.h"

namespace logs {

// The file is opened without sharing, so a second open fails while a copy
// holds it, and deleted when its handle closes, which Windows does for a
// process that ends in any way.
std::optional<OwnerLock> OwnerLock::take(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    return OwnerLock(path, file);
}

void OwnerLock::_release() { CloseHandle(static_cast<HANDLE>(handle_)); }

}  // namespace logs
