#pragma once

#include <istream>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "training/strength_staircase.h"

// What a device needs to go on with a resident who played elsewhere, made
// from the centre's answer rows by the devices' own code: the staircases
// of their faces' strength, their last check-up, and where their last game
// goes on.
namespace centre {

// The game's shape as the engine plays it (content/constants.h and
// faces/face_drawer.h, whose drawing the service does not link; a test
// holds them equal).
inline constexpr int GAME_LEVELS = 20;
inline constexpr int LEVEL_QUESTIONS = 5;
inline constexpr std::string_view REST_MOOD = "calm";

struct ResidentState {
    training::StrengthStaircases strengths;
    std::string strengths_up_to;  // answered_at of the last training row counted; empty: none
    std::string last_checkup;     // started_at of the last check-up; empty: none
    std::string last_started;     // started_at of their latest session of any kind; empty: none
    std::string game_started;     // started_at of their latest training session; empty: none
    int continue_level = 0;       // where that game goes on (1 to 20); 0: played to its end
};

// The state from the answer rows that name the resident (their lines, in
// any order, with or without line ends).
ResidentState resident_state(std::string_view their_lines, std::string_view id);

// The lines of an answer log that name one of ids as their player, each
// player's lines joined, the header and a torn last line left out.
std::map<std::string, std::string> lines_by_player(std::istream& log, const std::set<std::string>& ids);

}  // namespace centre
