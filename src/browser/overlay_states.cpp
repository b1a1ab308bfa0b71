#include "browser/overlay_states.h"

#include "engine/choice_engine.h"

namespace browser {

bool is_overlay_state(engine::GameState state) { return !engine::shows_question(state); }

std::string _lang_text(const engine::ChoiceGame* game, std::string_view key, std::string_view fallback) {
    const std::string otherwise(fallback.empty() ? key : fallback);
    if (!game) return otherwise;
    try {
        return game->language_manager.get_text(key);
    } catch (...) {
        return otherwise;
    }
}

}  // namespace browser
