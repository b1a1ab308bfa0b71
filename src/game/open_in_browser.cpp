#include "game/report_program.h"

#include "os/file_path.h"

// The one place where the report program differs by platform: asking the
// desktop to open a file. The path goes to the system as one argument and
// never through a shell, so no character in it can become a command.
#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
extern char** environ;
#endif

namespace game {

#ifdef _WIN32

bool open_in_browser(const std::filesystem::path& file) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", file.wstring().c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

#else

bool open_in_browser(const std::filesystem::path& file) {
#ifdef __APPLE__
    const char* opener = "open";
#else
    const char* opener = "xdg-open";
#endif
    std::string program = opener;
    std::string path = os::utf8_text(file);
    char* argv[] = {program.data(), path.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener, nullptr, nullptr, argv, environ) != 0) return false;
    // xdg-open hands the file to the browser and returns; its status says whether it could.
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#endif

}  // namespace game
