#pragma once

#include <string>
#include <string_view>

#include "engine/choice_engine.h"

// The page's chooser works the same list as the desktop's pages, through
// Module.ondariResidents(command, name, other) (browser_host.h): "list",
// "choose" (a name; the empty name is the guest), "add", "rename" (name to
// other) and "remove". Every answer is JSON text:
//   {"problem": "", "problemText": "", "player": "김순자", "continueLevel": 3,
//    "residents": [{"name": "김순자", "addedAt": "...", "lastPlayed": "...",
//                   "continueLevel": 3}, ...]}
// "problem" names why a change did not happen ("empty", "too_long",
// "not_text", "guest_word", "taken", "missing", "not_saved", or "busy"
// outside the menu) and "problemText" says it in the game's words.
namespace browser {

std::string handle_resident_request(engine::ChoiceGame& game, std::string_view command, std::string_view name,
                                    std::string_view other);

}  // namespace browser
