#include <windows.h>

#include <string>
#include <vector>

#include "support/program_dir.h"
#include "writer_processes.h"

namespace fault_test {

namespace {

std::wstring quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

}  // namespace

// Each writer is session_log_writer.exe beside the test program; the gate is
// a named event that the writers wait on.
bool run_writers(const std::filesystem::path& dir, int writers, int sessions) {
    const std::wstring gate_name = L"ondari_log_gate_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                                   std::to_wstring(GetTickCount64());
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, gate_name.c_str());
    if (gate == nullptr) return false;
    const std::wstring program = (support::program_directory() / L"session_log_writer.exe").wstring();

    std::vector<HANDLE> children;
    bool clean = true;
    for (int w = 0; w < writers && clean; ++w) {
        std::wstring command = quoted(program) + L" " + quoted(dir.wstring()) + L" " + std::to_wstring(w) + L" " +
                               std::to_wstring(sessions) + L" " + gate_name;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        clean = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process) != 0;
        if (clean) {
            CloseHandle(process.hThread);
            children.push_back(process.hProcess);
        }
    }
    SetEvent(gate);  // opens the gate for all at once
    for (HANDLE child : children) {
        DWORD status = 1;
        clean = WaitForSingleObject(child, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(child, &status) &&
                status == 0 && clean;
        CloseHandle(child);
    }
    CloseHandle(gate);
    return clean;
}

}  // namespace fault_test
