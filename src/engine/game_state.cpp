/*
 * Turns a screen state into its text name and tells whether that state shows a question, through
 * two switches that list the enumerators one by one and keep nothing between calls.
 */
#include "engine/game_state.h"

namespace engine {

std::string_view state_name(GameState state) {
    switch (state) {
        case GameState::menu:
            return "menu";
        case GameState::playing:
            return "playing";
        case GameState::feedback:
            return "feedback";
        case GameState::level_complete:
            return "level_complete";
        case GameState::game_complete:
            return "game_complete";
        case GameState::license:
            return "license";
    }
    // Reached only by a value that matches no enumerator, such as a cast integer; it then reads as
    // the menu.
    return "menu";
}

bool shows_question(GameState state) {
    switch (state) {
        case GameState::playing:
        case GameState::feedback:
            return true;
        case GameState::menu:
        case GameState::level_complete:
        case GameState::game_complete:
        case GameState::license:
            return false;
    }
    return false;
}

}  // namespace engine
