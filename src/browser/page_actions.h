#pragma once

#include <optional>
#include <string>

#include "browser/page_bridge.h"
#include "engine/choice_engine.h"

// What the page's buttons do: "start", "next", "menu", "guide", "checkup"
// and "continue" (the chosen resident's unfinished game), each only in the
// states where the page offers it, through the engine's own moves; and the
// page's switches (read aloud, the faces' movement) and its news of the last
// check-up, in any state.
namespace browser {

// Carries out one page action; true when it applied (the canvas then gets
// the focus back, except after the switches).
bool _handle_action(engine::ChoiceGame& game, const std::optional<std::string>& action,
                    BrowserOverlayBridge& bridge);

}  // namespace browser
