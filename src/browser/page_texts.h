#pragma once

#include "engine/choice_engine.h"
#include "formats/json_value.h"

// The page's texts record, handed over once before the first frame: what the
// page shows that the state record does not carry. It comes from the game's
// own text table, so the page and the desktop cannot drift apart:
//   title, subtitle   the menu's (the page holds a copy for its first paint)
//   guideTitle        the guide's name, also on the menu's button
//   guideText         the guide text of the desktop's guide screen, whole
//   guideDialog       the name of the dialog that shows it
//   backLabel         the one name of going back to the menu
//   readAloud, readAloudOn, readAloudOff, readAloudNoVoice
//                     the read-aloud switch, its state, and its line when
//                     the browser has no Korean voice
//   dialogs           per dialog name (the state record's modalKicker): its
//                     Korean heading (kicker) and the hint for a finger
//                     (touchBody; empty when the dialog's hint names no key)
//   residents         the menu's player line and the residents' chooser:
//                     the text table's texts, each under its key in
//                     camelCase (whoPlays for who_plays)
// The page's markup holds a few of these for its first paint, by the same
// names (data-text="title", data-text="residents.guest").
namespace browser {

formats::JsonValue _build_page_texts(const engine::ChoiceGame& game);

}  // namespace browser
