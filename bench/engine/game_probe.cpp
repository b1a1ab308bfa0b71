// Figures of the real game that a frame benchmark cannot show, run as a
// process of its own (under Xvfb for a real window):
//   game_probe startup      ms from the start of main to the first presented frame
//   game_probe whole-game   resident memory after a whole game of 100 answers

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/entry.h"
#include "game/game.h"
#include "gfx/keys.h"

namespace {

const auto g_start = std::chrono::steady_clock::now();

long status_kb(const char* field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    }
    return -1;
}

// The program's own screen, window and pictures, as its entry makes them.
engine::EngineOptions probe_options(const std::filesystem::path& logs) {
    engine::EngineOptions options;
    options.settings = game::screen_settings_of_this_run();
    options.open_display = game::open_game_window;
    options.pictures = std::make_shared<engine::ImageCache>(engine::icons_folder());
    options.log_dir = logs;
    return options;
}

void push_key(int key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "startup";
    const std::filesystem::path logs = std::filesystem::temp_directory_path() / "ondari_probe_logs";
    auto game = std::make_unique<game::Game>(probe_options(logs));
    game->handle_events();
    game->update();
    game->draw();
    const double startup_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();

    if (mode == "startup") {
        std::printf("startup_ms %.1f\n", startup_ms);
    } else {
        // A whole game, frame by frame as the loop runs it, without the frame wait.
        push_key(gfx::keys::SPACE);
        game->step();
        while (game->state() != engine::GameState::game_complete) {
            // Space answers the focused top-left button, and goes on after each level.
            if (game->state() == engine::GameState::playing || game->state() == engine::GameState::level_complete)
                push_key(gfx::keys::SPACE);
            game->step();
        }
        std::printf("whole_game_rss_kb %ld\nwhole_game_peak_rss_kb %ld\nanswers %d right %d\n", status_kb("VmRSS:"),
                    status_kb("VmHWM:"), game->total_trials(), game->total_score());
    }
    game->_finish_session("stopped");
    game.reset();
    gfx::quit();
    std::filesystem::remove_all(logs);
    return 0;
}
