#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "browser/capture_args.h"
#include "engine/choice_engine.h"
#include "engine/overlay_capture.h"

// Per-game heads-up lines for renderers that draw a game-info box (other games
// of the family; this game's renderer draws none). The level info is read by
// name; missing "level" reads as "", other missing values as 0.
namespace browser {

using LevelInfoRecord = std::map<std::string, ArgValue, std::less<>>;
using GameInfoCapture =
    std::function<std::optional<engine::HudRecord>(const engine::ChoiceGame*, const LevelInfoRecord&, const Args&)>;
const std::map<std::string, GameInfoCapture, std::less<>>& GAME_INFO_CAPTURES();

std::optional<engine::HudRecord> _capture_game_info(std::string_view bundle, const engine::ChoiceGame* game,
                                                    const std::optional<LevelInfoRecord>& level_info,
                                                    const Args& extra = {});

}  // namespace browser
