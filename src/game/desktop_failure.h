#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "gamedata/failure_texts.h"

namespace game {

// The step of the desktop program that failed.
enum class DesktopFailure {
    no_screen,  // SDL could not open the display
    start,      // the game, its window or its fonts could not be made
    frame,      // a frame failed during play
};

const gamedata::FailureText& failure_text(DesktopFailure failure);

// A caught failure's reason, on one line, for standard error. A file system
// error gives only its reason: its paths may hold a person's name.
std::string failure_reason(const std::exception_ptr& failure);

// "ondari: could not start: no screen could be opened (reason). What to do."
std::string failure_line(DesktopFailure failure, std::string_view reason);

}  // namespace game
