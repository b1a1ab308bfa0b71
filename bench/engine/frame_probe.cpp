// Draws a fixed number of frames of one game state at 1440 x 900, for
// profilers: the frames run inside probe_frames(), so callgrind can count
// just them, whatever the machine's load:
//
//   SDL_VIDEODRIVER=dummy valgrind --tool=callgrind --collect-atstart=no
//       --toggle-collect=probe_frames ./frame_probe question4 20   (one line)
//
// States: fill, or one of frame_states.h (menu, question3, question4, feedback_right, ...).
// Prints the state and frame count; divide the instruction count by it.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "frame_states.h"
#include "game/game.h"
#include "gfx/video.h"

namespace {

void one_frame(game::Game& g, bool fill_only) {
    if (fill_only) {
        g.screen.fill(gamedata::COLORS.BACKGROUND);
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
    const std::string state = argc > 1 ? argv[1] : "question4";
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const bool fill_only = state == "fill";
    const std::optional<frame_states::State> setup = frame_states::find(state);
    if (!setup && !fill_only) {
        std::fprintf(stderr, "unknown state %s\n", state.c_str());
        return 2;
    }
    const std::filesystem::path logs = std::filesystem::temp_directory_path() / "ondari_probe_logs";
    {
        engine::EngineOptions options;
        options.web = false;
        options.settings = gamedata::screen_settings_for(1440, 900);
        options.log_dir = logs;
        game::Game g(options, game::RandomSource(7));
        if (setup) setup->setup(g);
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
