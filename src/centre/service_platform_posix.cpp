/*
 * Does the centre's work with the system through POSIX calls: file ownership, temporary folders,
 * the report program, hidden input and the stop signals. StopRequest depends on its signals being
 * blocked before other threads start, since new threads inherit the mask; wait() can then collect
 * them as an ordinary call.
 */
#include "centre/service_platform.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "os/program_dir.h"

namespace centre {

namespace {

sigset_t ending_signals() {
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    return ending;
}

}  // namespace

// For any user but root this does nothing and gives true.
bool owned_like_folder(const std::filesystem::path& file) {
    struct stat folder{};
    if (geteuid() != 0 || ::stat(file.parent_path().c_str(), &folder) != 0) return true;
    return ::chown(file.c_str(), folder.st_uid, folder.st_gid) == 0;
}

std::optional<std::filesystem::path> make_temp_folder() {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp writes the folder's real name over the X's, so it needs a string it can change.
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/ondari_centre_report.XXXXXX";
    if (!mkdtemp(folder.data())) return std::nullopt;
    return std::filesystem::path(folder);
}

bool run_report_program(const std::vector<std::string>& args) {
    const std::string program = (os::program_directory() / "ondari-report").string();
    // Built before fork, as the child of a process with threads should not allocate memory. The
    // pointers borrow from program and args, which outlive the call.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The service's signals are blocked in its threads; not in the report's.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        // _exit skips the parent's exit handlers and buffered output, which the child has copies
        // of. The 127 makes a failed start count as a failed run.
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string read_secret_line() {
    termios old{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (terminal) {
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        // The user's Enter was not echoed, so the line is ended here, on stderr to keep it out of
        // the output.
        std::fputc('\n', stderr);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

StopRequest::StopRequest() {
    const sigset_t ending = ending_signals();
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
}

StopRequest::~StopRequest() = default;

bool StopRequest::wait() {
    const sigset_t ending = ending_signals();
    int signal = 0;
    sigwait(&ending, &signal);
    // Both a stop and wake() arrive as a signal; the flag tells them apart.
    return !woken_;
}

void StopRequest::wake() {
    // Set before the signal is sent, or wait() could return first and report a stop.
    woken_ = true;
    // Blocked in every thread, the process's own SIGTERM reaches only wait().
    kill(getpid(), SIGTERM);
}

}  // namespace centre
