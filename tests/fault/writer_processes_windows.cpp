#include <windows.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "os/program_dir.h"
#include "writer_processes.h"

namespace fault_test {

namespace {

std::wstring quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// Starts one writer. Under Wine on a loaded machine a start now and then
// fails with an internal error (1359): that is the test's machinery, not the
// log, so a start is tried a few times before the round counts as failed.
std::optional<HANDLE> start_writer(const std::wstring& program, std::wstring command) {
    constexpr int ATTEMPTS = 5;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &process)) {
            CloseHandle(process.hThread);
            return process.hProcess;
        }
        const DWORD error = GetLastError();
        std::cerr << "a writer did not start (Windows error " << error << ")\n";
    }
    return std::nullopt;
}

}  // namespace

// Each writer is session_log_writer.exe beside the test program; the gate is
// a named event that the writers wait on.
bool run_writers(const std::filesystem::path& dir, int writers, int sessions) {
    const std::wstring gate_name = L"ondari_log_gate_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                                   std::to_wstring(GetTickCount64());
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, gate_name.c_str());
    if (gate == nullptr) return false;
    const std::wstring program = (os::program_directory() / L"session_log_writer.exe").wstring();

    std::vector<HANDLE> children;
    bool clean = true;
    for (int w = 0; w < writers && clean; ++w) {
        const std::optional<HANDLE> child =
            start_writer(program, quoted(program) + L" " + quoted(dir.wstring()) + L" " + std::to_wstring(w) + L" " +
                                      std::to_wstring(sessions) + L" " + gate_name);
        if (child) children.push_back(*child);
        clean = child.has_value();
    }
    SetEvent(gate);  // opens the gate for all at once
    for (std::size_t w = 0; w < children.size(); ++w) {
        DWORD status = 1;
        const bool ended = WaitForSingleObject(children[w], INFINITE) == WAIT_OBJECT_0 &&
                           GetExitCodeProcess(children[w], &status) != 0;
        if (!ended || status != 0) {
            std::cerr << "writer " << w << (ended ? " ended with status " + std::to_string(status) : " was lost")
                      << "\n";
            clean = false;
        }
        CloseHandle(children[w]);
    }
    CloseHandle(gate);
    return clean;
}

}  // namespace fault_test
