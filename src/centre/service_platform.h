#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the centre takes from the console, the service manager and the file
// system: one file per platform (service_platform_posix.cpp,
// service_platform_windows.cpp).
namespace centre {

// A file written by an administrator (IT making a code for the service's
// folder) made the service's own: on POSIX, when root wrote it, given to the
// folder's owner; on Windows it takes the folder's permissions already.
// False when it could not be.
bool owned_like_folder(const std::filesystem::path& file);

// A new folder of the service's own for a moment's files, in the system's
// folder for them.
std::optional<std::filesystem::path> make_temp_folder();

// Runs the staff report's program beside this one (ondari-report) with ARGS,
// UTF-8, its output thrown away and no window shown; true when it ended with 0.
bool run_report_program(const std::vector<std::string>& args);

// A line from standard input as UTF-8, not echoed when it is a terminal.
std::string read_secret_line();

// The service manager's stop. On POSIX SIGTERM and SIGINT, blocked in this
// thread and every thread made after it (so make it first), taken by wait().
// On Windows the console's Ctrl+C or Ctrl+Break, its window closed or the
// system shut down: Windows ends the process once its handler returns, so
// the handler waits (a few seconds at most) until this object is gone.
class StopRequest {
public:
    StopRequest();
    ~StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    // Blocks until a stop is asked for (true) or wake() is called (false).
    bool wait();
    // Wakes wait() without a stop: the server ended on its own.
    void wake();

private:
    std::atomic<bool> woken_ = false;
};

}  // namespace centre
