/*
 * Names the states in which the page covers the game, and reads texts and level progress from a
 * game that may be missing or may throw. The state names come from the game's constants, with
 * built-in fallbacks, and are worked out once, on first use.
 */
#include "browser/overlay_states.h"

#include "engine/choice_engine.h"
#include "gamedata/constants.h"

namespace browser {

const OverlayStateNames& OVERLAY_STATES() {
    static const OverlayStateNames names = [] {
        auto name = [](std::string_view key, std::string_view fallback) {
            return std::string(gamedata::game_state(key).value_or(fallback));
        };
        return OverlayStateNames{name("MENU", "menu"), name("LEVEL_COMPLETE", "level_complete"),
                                 name("GAME_COMPLETE", "game_complete"), name("GAME_OVER", "game_over"),
                                 name("LICENSE", "license")};
    }();
    return names;
}

bool is_overlay_state(std::string_view state) {
    const OverlayStateNames& s = OVERLAY_STATES();
    return state == s.MENU_STATE || state == s.LEVEL_COMPLETE_STATE || state == s.GAME_COMPLETE_STATE ||
           state == s.GAME_OVER_STATE || state == s.LICENSE_STATE;
}

std::string _lang_text(const engine::ChoiceGame* game, std::string_view key, std::string_view fallback) {
    // Made before the lookup, as both the missing game and the catch return it.
    const std::string otherwise(fallback.empty() ? key : fallback);
    if (!game) return otherwise;
    try {
        return game->language_manager.get_text(key);
    } catch (...) {
        return otherwise;
    }
}

// False also stands for "cannot tell"; _advance_level then goes on to the next level instead of
// finishing.
bool _safe_is_last(const engine::ChoiceGame* game) {
    if (!game || !game->level_manager) return false;
    try {
        return game->level_manager->is_last_level();
    } catch (...) {
        return false;
    }
}

}  // namespace browser
