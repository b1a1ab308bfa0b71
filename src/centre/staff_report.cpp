#include "centre/staff_report.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "os/durable_file.h"
#include "os/program_dir.h"

namespace centre {

bool is_report_period(std::string_view period) {
    return period == "this-month" || period == "last-month" || period == "all";
}

std::optional<std::string> make_staff_report(const std::filesystem::path& data, std::string_view period) {
    if (!is_report_period(period)) return std::nullopt;
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/ondari_centre_report.XXXXXX";
    if (!mkdtemp(folder.data())) return std::nullopt;
    const std::string page = folder + "/report.html";
    const std::string program = (os::program_directory() / "ondari-report").string();
    const std::string period_text(period);
    const std::string data_text = data.string();
    const pid_t child = fork();
    if (child == 0) {
        // The service's signals are blocked in its threads; not in the report's.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl(program.c_str(), program.c_str(), data_text.c_str(), "--period", period_text.c_str(), "--output",
              page.c_str(), "--no-open", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    const bool made = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::optional<std::string> html = made ? os::durable_file::read(page) : std::nullopt;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return html;
}

}  // namespace centre
