#pragma once

#include <memory>
#include <string_view>

#include "browser/page_bridge.h"
#include "engine/choice_engine.h"

// The browser build's overlay on one game: the renderer's screens are
// recorded instead of drawn (the page draws them), and the game's update and
// draw are wrapped so that each frame takes one page action first and hands
// the page its state record afterwards.
namespace browser {

// Installs the overlay when this is the browser build and the game runs as
// one, and leaves the page its texts record; returns the game.
engine::ChoiceGame& apply_web_dom_overlay(engine::ChoiceGame& game, std::string_view bundle);
// The same with the page given; installs whenever game.web is true.
engine::ChoiceGame& apply_web_dom_overlay(engine::ChoiceGame& game, std::string_view bundle,
                                          std::shared_ptr<PageUi> page);

// The menu's capture: the page shows its own menu, so nothing is recorded.
void _noop();

}  // namespace browser
