#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logs/append_log.h"

// The few things a centre may set for the game in a small text file, one
// "name = value" a line; lines that are empty or begin with # are notes:
//
//   # 여러 PC가 함께 쓰는 기록 폴더
//   log_dir = \\centre-pc\ondari
//   face_onset = off
namespace settings {

inline constexpr std::string_view SETTINGS_FILE_NAME = "ondari_settings.txt";

struct ProgramSettings {
    std::optional<std::filesystem::path> log_dir;
    // A new question's face moves from rest to its expression; only
    // face_onset = off (also OFF, 0, no, false) stops it.
    bool face_onset = true;
    // What staff should hear of the file: a setting given twice, a value
    // that cannot be a folder's name. Said on stderr by read_settings.
    std::vector<std::string> problems;
};

// A NUL, a line feed or another control character (below U+0020, or DEL).
bool has_control_character(std::string_view text);

// A relative folder counts from base, the settings file's own folder.
// Names the game does not know are passed over; of a setting given twice
// the last counts; a log_dir with a control character is refused.
ProgramSettings parse_settings(std::string_view text, const std::filesystem::path& base);

// Where the settings file is looked for, in order: beside the program, then
// in the user's data folder (where an installed copy's user can write).
std::vector<std::filesystem::path> settings_file_places();

// The first settings file found; empty settings when there is none.
ProgramSettings read_settings(const std::vector<std::filesystem::path>& places);

// Where the logs and the residents' files go: the folder named on the
// command line, else the one in the settings file, else the usual place
// (beside the program, else the user's data folder). A named folder that
// cannot be written falls back to the user's data folder, so no row is lost
// while a shared folder is out of reach.
logs::LogPlace chosen_log_place(const std::optional<std::filesystem::path>& from_command_line,
                                const ProgramSettings& settings);

}  // namespace settings
