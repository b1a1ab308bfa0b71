#pragma once

#include <ostream>
#include <string_view>

namespace engine {

// The screens the engine moves between. Every handling of input, page
// actions and timers is a switch over it with no default, so that a state
// added here and forgotten somewhere is a compiler warning.
enum class GameState {
    menu,
    playing,  // a question, or a study screen, waiting for input
    feedback,  // the question just answered, under its message
    level_complete,
    game_complete,
    license,  // the guide screen
};

// The state's name as the page and the tests know it ("menu", "playing",
// "feedback", "level_complete", "game_complete", "license").
std::string_view state_name(GameState state);

// True in the states that show a question: the play screen, with or without
// an answer's message.
bool shows_question(GameState state);

inline std::ostream& operator<<(std::ostream& out, GameState state) { return out << state_name(state); }

}  // namespace engine
