#pragma once

#include "engine/choice_engine.h"
#include "game/checkup.h"
#include "game/levels.h"
#include "gamedata/identity.h"

namespace game {

// This game's three values for the engine.
inline const engine::GameTraits GAME_TRAITS{"Ondari", std::string(gamedata::GAME_KEY), 2};

// Ondari: the four-choice engine asking which mood a face shows.
class Game : public engine::ChoiceGame {
public:
    explicit Game(engine::EngineOptions options = {}, RandomSource random = system_seeded_random())
        : engine::ChoiceGame(GAME_TRAITS, std::make_unique<LevelManager>(std::move(random)), std::move(options)) {
        make_checkup = [] { return std::make_unique<CheckupManager>(); };
    }
};

}  // namespace game
