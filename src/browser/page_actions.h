#pragma once

#include <optional>
#include <string>

#include "browser/page_bridge.h"
#include "engine/choice_engine.h"

// What the page's buttons do: "start", "next", "restart", "menu", "guide"
// and "continue" (the chosen resident's unfinished game), each only in the
// states where the page offers it; and the page's read-aloud switch,
// "read_aloud_on" and "read_aloud_off", in any state.
namespace browser {

// Carries out one page action; true when it applied (the canvas then gets
// the focus back, except after the read-aloud switch).
bool _handle_action(engine::ChoiceGame& game, const std::optional<std::string>& action,
                    BrowserOverlayBridge& bridge);
void _reset_start_fields(engine::ChoiceGame& game);
void _go_menu(engine::ChoiceGame& game);
void _open_guide(engine::ChoiceGame& game);
void _advance_level(engine::ChoiceGame& game);
void _restart_current(engine::ChoiceGame& game);

}  // namespace browser
