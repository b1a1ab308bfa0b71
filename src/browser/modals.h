#pragma once

#include "browser/capture_args.h"
#include "engine/overlay_capture.h"

// The page's three dialogs, with their fixed texts (content/fixed_texts.h)
// and the page actions their buttons name, built from the arguments of the
// renderer's drawing call.
namespace browser {

// The level-complete dialog for the arguments of the drawing call:
// (), (list[, flag]), (flag[, a, b]) or (text, text, ...).
engine::ModalRecord _capture_level_complete(const Args& args);
// The game-complete dialog; its lines when the first argument is a list.
engine::ModalRecord _capture_game_complete(const Args& args);
// A finished check-up: thanks, and no score.
engine::ModalRecord _capture_checkup_complete();
// The guide dialog.
engine::ModalRecord _capture_license();

}  // namespace browser
