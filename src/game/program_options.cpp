#include "game/program_options.h"

#include <string_view>

#include "os/file_path.h"
#include "settings/program_settings.h"

namespace game {

ProgramOptions parse_program_options(const std::vector<std::string>& args) {
    ProgramOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // "--name value" or "--name=value"; nothing when arg is not that option.
        // An option right after the name is not its value: a shortcut that
        // left out the name must not make a resident called "--log-dir".
        const auto value_of = [&](std::string_view name) -> std::optional<std::string> {
            if (arg == name) {
                if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return std::nullopt;
                return args[++i];
            }
            if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
                return std::string(arg.substr(name.size() + 1));
            }
            return std::nullopt;
        };
        if (auto player = value_of("--player")) {
            options.player = std::move(*player);
        } else if (auto folder = value_of("--log-dir");
                   folder && !folder->empty() && !settings::has_control_character(*folder)) {
            options.log_dir = os::utf8_path(*folder);
        } else if (auto url = value_of("--centre")) {
            options.centre_url = std::move(*url);
        } else if (auto code = value_of("--pair")) {
            options.pair_code = std::move(*code);
        } else {
            ++options.not_understood;
        }
    }
    return options;
}

std::string program_options_note(const ProgramOptions& options) {
    if (options.not_understood == 0) return {};
    return "ondari: " + std::to_string(options.not_understood) +
           " argument(s) not understood and passed over; the game takes --player NAME, --log-dir FOLDER "
           "and --centre URL --pair CODE";
}

}  // namespace game
