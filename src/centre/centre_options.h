#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

// The centre's command line:
//   ondari-centre --data FOLDER --listen ADDRESS:PORT [--cert FILE --key FILE] [--web FOLDER]
//   ondari-centre --data FOLDER --pair-code | --set-password | --devices | --revoke DEVICE
namespace centre {

enum class Action { serve, pair_code, set_password, list_devices, revoke };

struct CentreOptions {
    Action action = Action::serve;
    std::string data;
    std::string host;
    int port = 0;
    std::string cert;
    std::string key;
    std::string web;     // the browser game's files, served at /
    std::string device;  // --revoke
};

inline constexpr const char* CENTRE_USAGE =
    "usage: ondari-centre --data FOLDER --listen ADDRESS:PORT [--cert FILE --key FILE] [--web FOLDER]\n"
    "       ondari-centre --data FOLDER --pair-code | --set-password | --devices | --revoke DEVICE\n";

// The options, or what is wrong with them.
std::variant<CentreOptions, std::string> parse_centre_options(const std::vector<std::string>& args);

// True for an address that only this machine reaches.
bool is_loopback(const std::string& host);

}  // namespace centre
