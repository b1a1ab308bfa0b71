// ondari-centre: the care centre's own service, where every device's rows
// arrive once and from which every device knows the residents.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "centre/centre_options.h"
#include "centre/centre_server.h"
#include "centre/secrets.h"
#include "centre/service_platform.h"
#include "logs/shared_session_logger.h"
#include "os/file_path.h"
#include "os/program_arguments.h"

namespace {

std::string now_text() { return logs::local_time_text(std::chrono::system_clock::now()); }

int run(const centre::CentreOptions& options) {
    const std::filesystem::path data = os::utf8_path(options.data);
    // The error_code overload does not throw when the folder cannot be made. The folder has to be
    // there before any action, since the lock file, the codes and the device list are all kept
    // under it.
    std::error_code error;
    std::filesystem::create_directories(data, error);
    switch (options.action) {
        case centre::Action::serve: return centre::serve(options);
        case centre::Action::pair_code: {
            const auto code = centre::make_pair_code(data, static_cast<std::int64_t>(std::time(nullptr)));
            if (!code) {
                std::fprintf(stderr, "ondari-centre: the data folder cannot be written\n");
                return 1;
            }
            // Only the code goes to standard output and the remarks go to standard error, so a
            // script can take the code as it is.
            std::printf("%s\n", code->c_str());
            std::fprintf(stderr, "ondari-centre: the code is good for ten minutes, once\n");
            return 0;
        }
        case centre::Action::set_password: {
            std::fprintf(stderr, "ondari-centre: the staff's new password (at least 8 characters): ");
            const std::string password = centre::read_secret_line();
            if (password.size() < 8) {
                std::fprintf(stderr, "ondari-centre: the password is shorter than 8 characters: not set\n");
                // Status 2 stands for wrong input, as it does for a bad command line in main; 1 is
                // for work that failed.
                return 2;
            }
            if (!centre::set_password(data, password)) {
                std::fprintf(stderr, "ondari-centre: the password could not be stored\n");
                return 1;
            }
            std::fprintf(stderr, "ondari-centre: the staff's password is set\n");
            return 0;
        }
        case centre::Action::list_devices:
            // An empty revoked_at leaves out both the word and the time, so the line of a device
            // still paired ends after its pairing time.
            for (const centre::Device& d : centre::load_devices(data))
                std::printf("%s paired %s%s%s\n", d.id.c_str(), d.paired_at.c_str(),
                            d.revoked_at.empty() ? "" : " revoked ", d.revoked_at.c_str());
            return 0;
        case centre::Action::revoke:
            if (!centre::revoke_device(data, options.device, now_text())) {
                std::fprintf(stderr, "ondari-centre: no device %s, or the list cannot be written\n",
                             options.device.c_str());
                return 1;
            }
            std::fprintf(stderr, "ondari-centre: device %s revoked\n", options.device.c_str());
            return 0;
    }
    // Each action returns inside the switch; this gives a value for an action outside the
    // enumeration, where running off the end would be undefined.
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = centre::parse_centre_options(os::program_arguments(argc, argv));
    // The variant holds either the problem's text or the options, so once the text is ruled out
    // the std::get at the end cannot throw.
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "ondari-centre: %s\n%s", problem->c_str(), centre::CENTRE_USAGE);
        return 2;
    }
    // libsodium must be initialised before its other functions are used, so this comes before any
    // action that makes a code, a token or a password record.
    if (!centre::start_crypto()) {
        std::fprintf(stderr, "ondari-centre: libsodium cannot start\n");
        return 1;
    }
    return run(std::get<centre::CentreOptions>(parsed));
}
