#pragma once

#include <functional>
#include <memory>
#include <ostream>

#include "engine/choice_engine.h"

namespace game {

// Five lines: a rule, the title, the subtitle, a rule, the platform.
void print_banner(std::ostream& out);

using GameFactory = std::function<std::unique_ptr<engine::ChoiceGame>()>;

// The desktop program: banner, game, frame loop, and a clean-up that always
// runs: an open session is closed as stopped, SDL is shut down, status 0.
int run_desktop(const GameFactory& make_game);

// The browser program: the same, with the page overlay installed and one
// frame per browser yield.
void run_web(const GameFactory& make_game);

}  // namespace game
