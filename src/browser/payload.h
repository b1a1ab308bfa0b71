#pragma once

#include "engine/choice_engine.h"
#include "formats/json_value.h"

// The state record the page draws its menu, heads-up bar, answer texts,
// message and dialogs from, built after every drawn frame.
namespace browser {

// The 17-member state record of the game's current frame, in the order the
// page reads it (rightLines before centerLine); in the menu, when a resident
// is chosen, two more: "player" (the name) and "continueLevel" (where their
// unfinished game goes on, 0 when there is none).
formats::JsonValue _build_payload(const engine::ChoiceGame& game);

}  // namespace browser
