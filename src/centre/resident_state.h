#pragma once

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
// any order, each ending in a line feed).
ResidentState resident_state(const std::string& their_lines, std::string_view id);

}  // namespace centre
