#include <windows.h>

#include <random>

#include "game/report_files.h"

namespace game {

namespace {

std::string reason_of(DWORD error) { return "Windows error " + std::to_string(error); }

}  // namespace

LogRead read_regular_file(const std::filesystem::path& file, bool through_link, std::vector<char>& buffer,
                          const std::function<void(std::string_view)>& on_bytes) {
    // Shared for writing and deleting: the game may append to the log meanwhile.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | (through_link ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? LogRead::missing : LogRead::unreadable;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // A pipe or a device (CON, NUL, COM1 under any folder) is no disk file.
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        CloseHandle(handle);
        return LogRead::not_regular;
    }
    LogRead result = LogRead::read;
    const DWORD size = static_cast<DWORD>(buffer.size());
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle, buffer.data(), size, &got, nullptr)) {
            result = LogRead::unreadable;
            break;
        }
        if (got == 0) break;
        on_bytes(std::string_view(buffer.data(), got));
    }
    CloseHandle(handle);
    return result;
}

std::optional<std::string> write_new_file(const std::filesystem::path& path, std::string_view text, bool) {
    // The user's files are the user's by the folder's permissions; the
    // temporary folder is the user's own.
    std::random_device random;
    for (int tries = 0; tries < 8; ++tries) {
        const std::filesystem::path temp =
            path.parent_path() / (L"." + path.filename().wstring() + L"." + std::to_wstring(random()) + L".tmp");
        HANDLE handle = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
        if (handle == INVALID_HANDLE_VALUE) return reason_of(GetLastError());
        DWORD error = 0;
        DWORD written = 0;
        if (!WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
            error = GetLastError();
        } else if (written != text.size()) {
            error = ERROR_DISK_FULL;
        }
        if (!CloseHandle(handle) && error == 0) error = GetLastError();
        // A link at path is replaced itself, not what it points to.
        if (error == 0 && MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return std::nullopt;
        if (error == 0) error = GetLastError();
        DeleteFileW(temp.c_str());
        return reason_of(error);
    }
    return reason_of(ERROR_FILE_EXISTS);
}

std::optional<std::filesystem::path> private_page_place(std::string_view file_name) {
    // The temporary folder lies in the user's own profile.
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) return std::nullopt;
    return temp / std::filesystem::path(std::u8string(file_name.begin(), file_name.end()));
}

}  // namespace game
