#pragma once

#include <string>
#include <string_view>

#include "engine/choice_engine.h"

// The overlay's view of the game: the states in which the page shows its
// menu or a dialog, and look-ups into the game that never throw.
namespace browser {

// The states in which the page shows its menu or a dialog; in every other
// state (a question) the HUD, the answer texts and the toast are shown.
bool is_overlay_state(engine::GameState state);

// get_text(key) of the game's text lookup; without a game (no lookup) or when
// the lookup fails, the default, or the key when the default is empty.
std::string _lang_text(const engine::ChoiceGame* game, std::string_view key, std::string_view fallback = {});

}  // namespace browser
