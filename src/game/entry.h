#pragma once

#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>

#include "engine/choice_engine.h"
#include "gamedata/constants.h"
#include "gfx/display.h"
#include "gfx/message_box.h"

namespace game {

// Five lines: a rule, the title, the subtitle, a rule, the platform.
void print_banner(std::ostream& out);

// The settings of this run's screen: sized and scaled to the display on the
// desktop (starting SDL to ask it), 1440 x 900 at 1 in the browser.
gamedata::ScreenSettings screen_settings_of_this_run();

// The program's window for the game: resizable on the desktop, the page's
// canvas in the browser. Starts SDL (and the platform's set-up) first.
std::unique_ptr<gfx::Display> open_game_window(gfx::Size screen, double scale, const std::string& caption);

using GameFactory = std::function<std::unique_ptr<engine::ChoiceGame>()>;

// Shows the player a box (title, text) and waits until it is closed; false
// when none could be shown.
using MessageBoxShow = std::function<bool(const std::string& title, const std::string& text)>;

// The desktop program: banner, game, frame loop, and a clean-up that always
// runs: an open session is closed as stopped and SDL is shut down. Status 0
// when the player ended the game; a failure to start or in a frame is then
// told, on `err` in one line and in a box, and the status is 1.
int run_desktop(const GameFactory& make_game, std::ostream& err = std::cerr,
                const MessageBoxShow& show_box = gfx::show_message_box);

// The browser program: the same, with the page overlay installed and one
// frame per browser yield.
void run_web(const GameFactory& make_game);

}  // namespace game
