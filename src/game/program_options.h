#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

// What the game's command line may say:
//   ondari --player 김순자 --log-dir "D:\온다리 기록"
// (also --player=NAME and --log-dir=FOLDER), so that staff can make one
// desktop shortcut per resident and point every PC at one shared folder.
struct ProgramOptions {
    std::optional<std::string> player;
    std::optional<std::filesystem::path> log_dir;
    // --centre URL --pair CODE: pair this device with the centre's service.
    std::optional<std::string> centre_url;
    std::optional<std::string> pair_code;
    // Arguments that were not understood; they are passed over (and never
    // repeated on stderr: one may be a resident's name).
    int not_understood = 0;
};

ProgramOptions parse_program_options(const std::vector<std::string>& args);

// The one line stderr gets when arguments were passed over; empty otherwise.
std::string program_options_note(const ProgramOptions& options);

}  // namespace game
