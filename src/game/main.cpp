#include "content/constants.h"
#include "game/entry.h"
#include "game/game.h"

int main() {
    // The settings come first: they fix the screen size for the whole run.
    content::SETTINGS();
    const game::GameFactory make_game = [] { return std::make_unique<game::Game>(); };
    if constexpr (content::IS_WEB_PLATFORM) {
        game::run_web(make_game);
        return 0;
    } else {
        return game::run_desktop(make_game);
    }
}
