/*
 * Turns the argument list into options or into one sentence on the first problem met. The loop
 * takes the arguments in order; rules that need the whole line, such as options that go together,
 * are checked after it. Address and port are looked at only for serving.
 */
#include "centre/centre_options.h"

#include <charconv>

namespace centre {

bool is_loopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

std::variant<CentreOptions, std::string> parse_centre_options(const std::vector<std::string>& args) {
    CentreOptions options;
    std::string listen;
    int actions = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i past the value, so the loop does not read it as an option of its own.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--data") ok = value(options.data);
        else if (arg == "--listen") ok = value(listen);
        else if (arg == "--cert") ok = value(options.cert);
        else if (arg == "--key") ok = value(options.key);
        else if (arg == "--web") ok = value(options.web);
        else if (arg == "--pair-code") options.action = Action::pair_code, ++actions;
        else if (arg == "--set-password") options.action = Action::set_password, ++actions;
        else if (arg == "--devices") options.action = Action::list_devices, ++actions;
        else if (arg == "--revoke") options.action = Action::revoke, ++actions, ok = value(options.device);
        else return "unknown option " + arg;
        if (!ok) return arg + " needs a value";
    }
    if (options.data.empty()) return std::string("--data FOLDER is needed");
    if (actions > 1) return std::string("one of --pair-code, --set-password, --devices, --revoke at a time");
    if (options.cert.empty() != options.key.empty()) return std::string("--cert and --key go together");
    if (options.action != Action::serve) return options;
    // The last colon divides address and port, since an IPv6 address has colons too: "[::1]:8443"
    // gives "[::1]" and "8443", and the brackets then come off to leave "::1", the form
    // is_loopback knows.
    const std::size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::string("--listen ADDRESS:PORT is needed");
    options.host = listen.substr(0, colon);
    if (options.host.size() > 2 && options.host.front() == '[' && options.host.back() == ']')
        options.host = options.host.substr(1, options.host.size() - 2);
    const std::string port = listen.substr(colon + 1);
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), options.port);
    // from_chars stops at the first character that is no digit, so "80x" is refused because end is
    // not the end of the text. Port 0 passes: serve() then lets the system choose one.
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || options.port < 0 ||
        options.port > 65535)
        return std::string("the port of --listen is not a number from 0 to 65535");
    return options;
}

}  // namespace centre
