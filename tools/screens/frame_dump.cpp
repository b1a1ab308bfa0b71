// Writes one PNG per frame of a fixed set of game states, drawn through the
// real engine with a fixed random seed, at the largest and the smallest
// screen size. Two runs of the same build give identical files, so comparing
// the output of two builds shows whether a drawing change moved any pixel.
//
//   SDL_VIDEODRIVER=dummy ./frame_dump [output directory, default frames]

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "frame_states.h"
#include "game/game.h"
#include "gfx/surface.h"
#include "gfx/video.h"

namespace {

constexpr unsigned kSeed = 20240531;

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out_dir = argc > 1 ? argv[1] : "frames";
    const std::filesystem::path logs = std::filesystem::temp_directory_path() / "ondari_frame_dump_logs";
    int failures = 0;
    try {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::filesystem::create_directories(out_dir);
        for (const gfx::Size size : {gfx::Size{1440, 900}, gfx::Size{1100, 740}}) {
            engine::EngineOptions options;
            options.web = false;
            options.settings = gamedata::screen_settings_for(size.width, size.height);
            options.log_dir = logs;
            auto g = std::make_unique<game::Game>(options, game::RandomSource(kSeed));
            for (const frame_states::State& frame : frame_states::all()) {
                frame.setup(*g);
                g->update();
                g->render();
                const std::filesystem::path file = out_dir / (frame.name + "_" + std::to_string(size.width) + "x" +
                                                              std::to_string(size.height) + ".png");
                if (!gfx::save_png(g->screen, file.string())) {
                    std::cerr << "could not write " << file << "\n";
                    ++failures;
                }
            }
            g->_finish_session("stopped");
        }
        gfx::quit();
    } catch (const std::exception& e) {
        std::cerr << "frame_dump: " << e.what() << "\n";
        failures += 1;
    }
    std::filesystem::remove_all(logs);
    return failures == 0 ? 0 : 1;
}
