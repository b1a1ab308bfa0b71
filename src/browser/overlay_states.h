#pragma once

#include <string>
#include <string_view>

#include "engine/choice_engine.h"

// The overlay's view of the game: the states in which the page shows its
// menu or a dialog, and look-ups into the game that never throw.
namespace browser {

// The five states in which the page shows the menu or a dialog; every other
// state is an active state (HUD, answer texts and the toast are shown).
struct OverlayStateNames {
    std::string MENU_STATE;
    std::string LEVEL_COMPLETE_STATE;
    std::string GAME_COMPLETE_STATE;
    std::string GAME_OVER_STATE;
    std::string LICENSE_STATE;
};
const OverlayStateNames& OVERLAY_STATES();
bool is_overlay_state(std::string_view state);

// get_text(key) of the game's text lookup; without a game (no lookup) or when
// the lookup fails, the default, or the key when the default is empty.
std::string _lang_text(const engine::ChoiceGame* game, std::string_view key, std::string_view fallback = {});
// is_last_level() of the game's level manager; false without one or on failure.
bool _safe_is_last(const engine::ChoiceGame* game);

}  // namespace browser
