#include "game/entry.h"

#include <iostream>
#include <string>

#include "game/language.h"
#include "game/platform_utils.h"

namespace game {

namespace {

void close_and_shut_down(engine::ChoiceGame* game) {
    if (game) {
        try {
            game->_finish_session("stopped");
        } catch (...) {
            // Clean-up goes on whatever the session did.
        }
    }
    gfx::quit();
}

}  // namespace

void print_banner(std::ostream& out) {
    const std::string rule(60, '=');
    out << rule << '\n' << GAME_TITLE << '\n' << GAME_SUBTITLE << '\n' << rule << '\n'
        << "현재 플랫폼: " << get_platform() << std::endl;
}

int run_desktop(const GameFactory& make_game) {
    print_banner(std::cout);
    std::unique_ptr<engine::ChoiceGame> game;
    try {
        game = make_game();
        game->run();
    } catch (...) {
        // A failure in construction or in a frame ends the loop; clean-up follows.
    }
    close_and_shut_down(game.get());
    return 0;
}

}  // namespace game

namespace game {

void run_web(const GameFactory& make_game) {
    print_banner(std::cout);
    std::unique_ptr<engine::ChoiceGame> game = make_game();
    bool running = true;
    while (running) {
        running = game->step();
        game->clock.tick(60);
    }
    close_and_shut_down(game.get());
}

}  // namespace game
