// One writer of the shared-log test on Windows, where a process cannot fork:
//   session_log_writer.exe <log directory> <writer> <sessions> <gate event>
#include <windows.h>
#include <shellapi.h>

#include <exception>
#include <iostream>
#include <string>

#include "writer_processes.h"

int main() {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr || count != 5) return 2;
    HANDLE gate = OpenEventW(SYNCHRONIZE, FALSE, args[4]);
    if (gate == nullptr || WaitForSingleObject(gate, INFINITE) != WAIT_OBJECT_0) return 3;
    CloseHandle(gate);
    try {
        fault_test::write_sessions(std::filesystem::path(args[1]), std::stoi(args[2]), std::stoi(args[3]));
    } catch (const std::exception& failure) {
        std::cerr << "session_log_writer: " << failure.what() << "\n";
        return 4;
    }
    LocalFree(args);
    return 0;
}
