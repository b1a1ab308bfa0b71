#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>

#include "logs/log_file.h"
#include "os/file_path.h"

namespace logs::log_file {

namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Failure failure_of(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return Failure::denied;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return Failure::missing;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return Failure::exists;
        default:
            return Failure::other;
    }
}

std::string system_words(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
    if (text != nullptr) LocalFree(text);
    while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' || words.back() == L' ')) words.pop_back();
    if (words.empty()) return "Windows error " + std::to_string(error);
    return os::utf8_text(std::filesystem::path(words));
}

Status status_of(DWORD error) { return {failure_of(error), system_words(error)}; }

// Writes all of text in one call; false with the error otherwise.
bool write_all(HANDLE file, std::string_view text, DWORD& error) {
    DWORD written = 0;
    if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        error = GetLastError();
        return false;
    }
    if (written != text.size()) {
        error = ERROR_DISK_FULL;
        return false;
    }
    return true;
}

// Writes all of text and flushes it to the disk.
bool write_durably(HANDLE file, std::string_view text, DWORD& error) {
    if (!write_all(file, text, error)) return false;
    if (FlushFileBuffers(file)) return true;
    error = GetLastError();
    return false;
}

// Reads count bytes at offset; false when fewer come.
bool read_at(HANDLE file, LONGLONG offset, char* into, DWORD count) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    return ReadFile(file, into, count, &got, &at) && got == count;
}

// True when text stands on a line of its own in the file's last
// PRESENT_WINDOW bytes (a journal's row that went in before its copy ended).
bool present_near_end(HANDLE file, LONGLONG size, std::string_view text) {
    const LONGLONG from = std::max<LONGLONG>(0, size - PRESENT_WINDOW - static_cast<LONGLONG>(text.size()));
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    if (!tail.empty() && !read_at(file, from, tail.data(), static_cast<DWORD>(tail.size()))) return false;
    for (std::size_t at = tail.find(text); at != std::string::npos; at = tail.find(text, at + 1)) {
        if ((at == 0 && from == 0) || (at > 0 && tail[at - 1] == '\n')) return true;
    }
    return false;
}

// Holds the log's lock among copies of the game for one scope: one byte far
// beyond any data, so readers of the file (a spreadsheet) are never blocked.
class FileLock {
public:
    explicit FileLock(HANDLE file) : file_(file) {
        OVERLAPPED where = lock_place();
        locked_ = LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &where) != 0;
    }
    ~FileLock() {
        OVERLAPPED where = lock_place();
        if (locked_) UnlockFileEx(file_, 0, 1, 0, &where);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    static OVERLAPPED lock_place() {
        OVERLAPPED where{};
        where.Offset = 0xFFFFFFFEu;
        where.OffsetHigh = 0x7FFFFFFFu;
        return where;
    }
    HANDLE file_;
    bool locked_ = false;
};

// A handle that may only append (and read): Windows puts every write at the
// end of the file as it is then.
HANDLE open_appending(const std::filesystem::path& path, bool readable) {
    const DWORD access = FILE_APPEND_DATA | SYNCHRONIZE | (readable ? FILE_READ_DATA : 0);
    return CreateFileW(path.c_str(), access, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Cuts the file back to size after a failed append (an append-only handle
// cannot, so a second one is opened for it).
void cut_back(const std::filesystem::path& path, LARGE_INTEGER size) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    if (SetFilePointerEx(file, size, nullptr, FILE_BEGIN)) SetEndOfFile(file);
    CloseHandle(file);
}

std::filesystem::path hidden_name_beside(const std::filesystem::path& path) {
    static std::atomic<unsigned> serial{0};
    std::wstring name = L"." + path.filename().wstring();
    name += L"." + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(GetTickCount64()) + L"." +
            std::to_wstring(serial++);
    return path.parent_path() / name;
}

// A new hidden file beside path, opened for writing and shared with nobody;
// a name another writer took meanwhile is tried again with the next one.
struct HiddenFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::filesystem::path path;
    DWORD error = ERROR_FILE_EXISTS;
};

HiddenFile create_hidden_beside(const std::filesystem::path& path) {
    HiddenFile made;
    for (int tries = 0; tries < 16; ++tries) {
        made.path = hidden_name_beside(path);
        made.handle = CreateFileW(made.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (made.handle != INVALID_HANDLE_VALUE) return made;
        made.error = GetLastError();
        if (made.error != ERROR_FILE_EXISTS) return made;
    }
    return made;
}

// The last resort where a file system cannot rename: the real file is
// created and written at once; removed again if the text does not fit.
Status create_in_place(const std::filesystem::path& path, std::string_view text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return status_of(GetLastError());
    DWORD error = 0;
    const bool written = write_durably(file, text, error);
    if (!CloseHandle(file) && written) error = GetLastError();
    if (written && error == 0) return {};
    DeleteFileW(path.c_str());
    return {Failure::other, system_words(error)};
}

}  // namespace

Status make_directories(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (!error) return {};
    const bool denied = error == std::errc::permission_denied || error == std::errc::read_only_file_system;
    return {denied ? Failure::denied : Failure::other, error.message()};
}

// Windows has no permission test that covers everything (access lists,
// read-only media, a folder in use), so a file is made and dropped.
bool can_write_in(const std::filesystem::path& dir) {
    for (int tries = 0; tries < 16; ++tries) {
        const std::filesystem::path probe = hidden_name_beside(dir / L"write-test");
        HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            DeleteFileW(probe.c_str());
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

Status create_with(const std::filesystem::path& path, std::string_view text) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return status_of(ERROR_FILE_EXISTS);

    // The text goes into a file of its own beside the log first and appears
    // under the log's name, by a rename that never replaces, only when it is
    // all there.
    const HiddenFile hidden = create_hidden_beside(path);
    if (hidden.handle == INVALID_HANDLE_VALUE) return status_of(hidden.error);
    HANDLE file = hidden.handle;
    const std::filesystem::path& temp = hidden.path;
    DWORD error = 0;
    const bool written = write_durably(file, text, error);
    if (!CloseHandle(file) && written) error = GetLastError();
    if (!written || error != 0) {
        DeleteFileW(temp.c_str());
        // A full disk is no reason to think the file is there.
        const Failure failure = failure_of(error);
        return {failure == Failure::exists ? Failure::other : failure, system_words(error)};
    }
    // Written through: the call returns once the new name is on the disk.
    if (MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
    const DWORD moved = GetLastError();
    DeleteFileW(temp.c_str());
    if (moved == ERROR_ALREADY_EXISTS || moved == ERROR_FILE_EXISTS) return status_of(moved);
    if (moved == ERROR_NOT_SUPPORTED || moved == ERROR_INVALID_FUNCTION) return create_in_place(path, text);
    return status_of(moved);
}

Status append_to_existing(const std::filesystem::path& path, std::string_view text, bool unless_present) {
    bool readable = true;
    HANDLE file = open_appending(path, true);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        // A file we may write but not read: append without looking at its end.
        readable = false;
        file = open_appending(path, false);
    }
    if (file == INVALID_HANDLE_VALUE) return status_of(GetLastError());

    DWORD error = 0;
    {
        const FileLock lock(file);
        LARGE_INTEGER size{};
        const bool sized = GetFileSizeEx(file, &size) != 0;
        const bool already_there = sized && readable && unless_present && present_near_end(file, size.QuadPart, text);
        std::string piece;
        char last = '\n';
        if (sized && readable && size.QuadPart > 0 && read_at(file, size.QuadPart - 1, &last, 1) && last != '\n') {
            piece = "\r\n";
        }
        piece += text;
        if (!already_there && !write_durably(file, piece, error) && sized) cut_back(path, size);
    }
    if (!CloseHandle(file) && error == 0) error = GetLastError();
    if (error == 0) return {};
    // A failed write of an existing file never means "missing" or "exists".
    const Failure failure = failure_of(error);
    return {failure == Failure::denied ? Failure::denied : Failure::other, system_words(error)};
}

HeldLock lock_side_files(const std::filesystem::path& path, bool create, Status& status) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, SHARE_ALL, nullptr,
                              create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A folder this user may read but not write: the lock file made by
    // another user still locks.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        file = CreateFileW(path.c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) {
        status = status_of(GetLastError());
        return {};
    }
    OVERLAPPED where{};
    const bool locked = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &where) != 0;
    return HeldLock([file, locked] {
        OVERLAPPED at{};
        if (locked) UnlockFileEx(file, 0, 1, 0, &at);
        CloseHandle(file);
    });
}

Status replace_file(const std::filesystem::path& path, const std::function<bool(const TextSink& write)>& produce) {
    const HiddenFile hidden = create_hidden_beside(path);
    if (hidden.handle == INVALID_HANDLE_VALUE) return status_of(hidden.error);
    HANDLE file = hidden.handle;
    const std::filesystem::path& temp = hidden.path;

    DWORD error = 0;
    const TextSink write = [&](std::string_view text) {
        if (error == 0) write_all(file, text, error);
        return error == 0;
    };
    const bool produced = produce(write);
    if (error == 0 && !produced) error = ERROR_CANCELLED;
    if (error == 0 && !FlushFileBuffers(file)) error = GetLastError();
    if (!CloseHandle(file) && error == 0) error = GetLastError();
    if (error == 0) {
        // Another program reading the old file (a spreadsheet, the report)
        // holds it for a moment: the rename is tried again for up to a second.
        for (int tries = 0; tries < 20; ++tries) {
            if (MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                return {};
            }
            error = GetLastError();
            if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED && error != ERROR_LOCK_VIOLATION) break;
            Sleep(50);
        }
    }
    DeleteFileW(temp.c_str());
    const Failure failure = failure_of(error);
    return {failure == Failure::denied ? Failure::denied : Failure::other,
            error == ERROR_CANCELLED ? "the file as it was could not be read" : system_words(error)};
}

}  // namespace logs::log_file
