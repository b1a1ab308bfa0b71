// Draws a fixed number of frames of one game state at 1440 x 900, for
// profilers: the frames run inside probe_frames(), so callgrind can count
// just them, whatever the machine's load:
//
//   SDL_VIDEODRIVER=dummy valgrind --tool=callgrind --collect-atstart=no
//       --toggle-collect=probe_frames ./frame_probe Question4 20   (one line)
//
// States: Fill Menu Question3 Question4 Feedback LevelComplete GameComplete Guide.
// Prints the state and frame count; divide the instruction count by it.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/game.h"
#include "gfx/video.h"

namespace {

void start_question(game::Game& g, int level) {
    g.state = "menu";
    g._start_new_game();
    g.level_manager->start_level(level);
    g._prepare_trial();
}

const std::map<std::string, std::function<void(game::Game&)>>& setups() {
    static const std::map<std::string, std::function<void(game::Game&)>> list{
        {"Fill", [](game::Game&) {}},
        {"Menu", [](game::Game& g) { g.state = "menu"; }},
        {"Question3", [](game::Game& g) { start_question(g, 2); }},
        {"Question4", [](game::Game& g) { start_question(g, 9); }},
        {"Feedback",
         [](game::Game& g) {
             start_question(g, 9);
             g._handle_choice(1);
         }},
        {"LevelComplete",
         [](game::Game& g) {
             g.summary_lines = {"이번 단계 점수 4 / 5"};
             g.state = "level_complete";
         }},
        {"GameComplete",
         [](game::Game& g) {
             g.total_score = 87;
             g.total_trials = 100;
             g.state = "game_complete";
         }},
        {"Guide",
         [](game::Game& g) {
             g.license_scroll_offset = 0;
             g.state = "license";
         }},
    };
    return list;
}

void one_frame(game::Game& g, bool fill_only) {
    if (fill_only) {
        g.screen.fill(game::COLORS.BACKGROUND);
        return;
    }
    if (g.state == "feedback") g.feedback_timer = 50;
    g.update();
    g.render();
}

// Not inlined: its name is what callgrind's --toggle-collect looks for.
[[gnu::noinline]] void probe_frames(game::Game& g, int count, bool fill_only) {
    for (int i = 0; i < count; ++i) one_frame(g, fill_only);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::string state = argc > 1 ? argv[1] : "Question4";
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const auto setup = setups().find(state);
    if (setup == setups().end()) {
        std::fprintf(stderr, "unknown state %s\n", state.c_str());
        return 2;
    }
    const std::filesystem::path logs = std::filesystem::temp_directory_path() / "ondari_probe_logs";
    {
        engine::EngineOptions options;
        options.web = false;
        options.settings = game::screen_settings_for(1440, 900);
        options.log_dir = logs;
        game::Game g(options, game::RandomSource(7));
        setup->second(g);
        const bool fill_only = state == "Fill";
        // One frame first, so caches of text and pictures are warm as in play.
        one_frame(g, fill_only);
        probe_frames(g, count, fill_only);
        g._finish_session("stopped");
    }
    gfx::quit();
    std::filesystem::remove_all(logs);
    std::printf("%s %d\n", state.c_str(), count);
    return 0;
}
