#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

// The settings file's line for the faces' movement:
//
//   face_onset = off
//
// turns off the movement of a new question's face from rest to its
// expression; "on" (or no such line) keeps it. The file is the one the
// logs' folder is read from (support/program_settings.h).
namespace game {

// False only for face_onset = off (also OFF, Off, 0, no); anything else keeps it on.
bool parse_face_onset(std::string_view settings_text);

// The setting from the first settings file found among places; on when none.
bool read_face_onset(const std::vector<std::filesystem::path>& places);

}  // namespace game
