/*
 * Gives the service its Windows means: stopping on a console event, a temporary folder, the report
 * run as a child process, and a line typed without echo. A console event arrives on a thread that
 * Windows starts; on_console_event sets a flag that lets StopRequest::wait return, then holds that
 * thread until the StopRequest is destroyed or four seconds pass. The StopRequest must therefore
 * outlive the work that has to be finished before the process ends. The flags are shared under
 * stop_mutex and only ever go from false to true.
 */
#include "centre/service_platform.h"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>

#include "os/file_path.h"
#include "os/program_dir.h"
#include "os/random_id.h"

namespace centre {

namespace {

// The console's handler is a plain function: its state lives here.
std::mutex stop_mutex;
// Both wait() and the console handler sleep on this one variable for different flags, so
// notify_all is needed: notify_one could wake the wrong sleeper.
std::condition_variable stop_changed;
bool stop_asked = false;
bool stop_woken = false;
bool service_gone = false;

BOOL WINAPI on_console_event(DWORD event) {
    // A user logging off is not the service's end.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT &&
        event != CTRL_SHUTDOWN_EVENT)
        return FALSE;
    std::unique_lock lock(stop_mutex);
    stop_asked = true;
    stop_changed.notify_all();
    // Windows gives a closed console about five seconds before it ends the
    // process; the batch in hand is stored well within them.
    stop_changed.wait_for(lock, std::chrono::seconds(4), [] { return service_gone; });
    // For Ctrl+C and Ctrl+Break, TRUE keeps the default handler from ending the process. After a
    // close or shutdown event Windows ends it once this returns, hence the wait above.
    return TRUE;
}

std::string utf8_of(const std::wstring& wide) {
    if (wide.empty()) return {};
    // The first call only measures. The length is passed explicitly, so no terminating zero is
    // counted, and a failure gives 0 and so an empty text.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr,
                            nullptr);
    return text;
}

// One argument of a command line as the C runtime reads it back.
std::wstring quoted(const std::wstring& arg) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote: there they are doubled and one more escapes
        // the quote, so a\"b gets three backslashes before its quote. Before other characters they
        // stay as they are.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

}  // namespace

std::optional<std::filesystem::path> make_temp_folder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return std::nullopt;
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::filesystem::path folder = base / ("ondari_centre_report." + os::random_hex_id(12));
        // False for a folder that already exists, so only one made by this call is returned;
        // otherwise a new name is tried, ten in all.
        if (std::filesystem::create_directory(folder, error)) return folder;
    }
    return std::nullopt;
}

bool run_report_program(const std::vector<std::string>& args) {
    const std::filesystem::path program = os::program_directory() / "ondari-report.exe";
    std::wstring line = quoted(program.wstring());
    for (const std::string& arg : args) line += L" " + quoted(os::utf8_path(arg).wstring());
    // TRUE makes the handle inheritable; without it the child could not use NUL as its standard
    // streams.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE quiet = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                               OPEN_EXISTING, 0, nullptr);
    if (quiet == INVALID_HANDLE_VALUE) return false;
    STARTUPINFOW start{};
    start.cb = sizeof(start);
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = start.hStdOutput = start.hStdError = quiet;
    PROCESS_INFORMATION child{};
    // A console of its own that shows no window: the report then shows no box.
    const bool started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &start, &child);
    CloseHandle(quiet);
    if (!started) return false;
    // Waits without a time limit. Only an exit code that could be read and is 0 counts as success.
    DWORD status = 1;
    WaitForSingleObject(child.hProcess, INFINITE);
    const bool ended = GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return ended && status == 0;
}

bool owned_like_folder(const std::filesystem::path&) { return true; }

std::string read_secret_line() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    std::string line;
    if (input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode)) {
        // A console: read as UTF-16 (whatever the code page), not echoed.
        SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
        // Gathered whole before conversion, since one character may take two UTF-16 units.
        std::wstring wide;
        wchar_t c = 0;
        DWORD read = 0;
        while (ReadConsoleW(input, &c, 1, &read, nullptr) && read == 1 && c != L'\n') wide.push_back(c);
        SetConsoleMode(input, mode);
        // The Enter key was not echoed either, so the cursor is moved on here.
        std::fputc('\n', stderr);
        line = utf8_of(wide);
    } else {
        std::getline(std::cin, line);
    }
    // Console lines and piped Windows text both end in \r\n, and only the \n is gone by now.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

StopRequest::StopRequest() { SetConsoleCtrlHandler(on_console_event, TRUE); }

StopRequest::~StopRequest() {
    {
        std::lock_guard lock(stop_mutex);
        service_gone = true;
    }
    stop_changed.notify_all();
    SetConsoleCtrlHandler(on_console_event, FALSE);
}

bool StopRequest::wait() {
    std::unique_lock lock(stop_mutex);
    stop_changed.wait(lock, [] { return stop_asked || stop_woken; });
    // A wake() on this object wins over a console stop, even when both have happened.
    return stop_asked && !woken_;
}

void StopRequest::wake() {
    woken_ = true;
    {
        std::lock_guard lock(stop_mutex);
        stop_woken = true;
    }
    stop_changed.notify_all();
}

}  // namespace centre
