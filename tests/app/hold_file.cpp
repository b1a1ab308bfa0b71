// Holds a file open the way a spreadsheet holds the CSV it shows: reading
// shared, writing denied to everyone else. Used by the Windows program's test
// under Wine.
//   hold_file.exe FILE RELEASE
// Prints "holding" once the file is held, and lets go when the file RELEASE
// appears (or after two minutes).
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

int main() {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr || count != 3) return 2;
    HANDLE file = CreateFileW(args[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::printf("cannot open: error %lu\n", GetLastError());
        return 3;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    for (int waited = 0; waited < 1200 && GetFileAttributesW(args[2]) == INVALID_FILE_ATTRIBUTES; ++waited) Sleep(100);
    CloseHandle(file);
    LocalFree(args);
    return 0;
}
