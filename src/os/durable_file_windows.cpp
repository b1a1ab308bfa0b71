#include <windows.h>

#include <string>

#include "os/durable_file.h"

namespace os::durable_file {

namespace {

std::string reason_of(DWORD error) { return "Windows error " + std::to_string(error); }

}  // namespace

// Windows has no call that syncs a folder's entries; replace() and the logs
// rename with MOVEFILE_WRITE_THROUGH, which returns once the move is on disk.
bool sync_directory(const std::filesystem::path&) { return true; }

std::optional<std::string> replace(const std::filesystem::path& path, std::string_view text) {
    const std::filesystem::path temp = path.wstring() + L".tmp";
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return reason_of(GetLastError());
    DWORD error = 0;
    DWORD written = 0;
    if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        error = GetLastError();
    } else if (written != text.size()) {
        error = ERROR_DISK_FULL;
    } else if (!FlushFileBuffers(file)) {
        error = GetLastError();
    }
    if (!CloseHandle(file) && error == 0) error = GetLastError();
    // A reader that opened the old file without sharing its deletion holds
    // the rename up for a moment: tried again a few times.
    for (int tries = 0; error == 0; ++tries) {
        if (MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return std::nullopt;
        }
        const DWORD moved = GetLastError();
        const bool held = moved == ERROR_ACCESS_DENIED || moved == ERROR_SHARING_VIOLATION;
        if (!held || tries == 19) error = moved;
        else Sleep(5);
    }
    DeleteFileW(temp.c_str());
    return reason_of(error);
}

bool remove(const std::filesystem::path& path) {
    if (DeleteFileW(path.c_str())) return true;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::optional<std::string> read(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            CloseHandle(file);
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(buffer, got);
    }
    CloseHandle(file);
    return text;
}

std::optional<std::string> replace_private(const std::filesystem::path& path, std::string_view text) {
    return replace(path, text);
}

}  // namespace os::durable_file
