// Writes one PNG per frame of a fixed set of game states, drawn through the
// real engine with a fixed random seed, at the largest and the smallest
// screen size. Two runs of the same build give identical files, so comparing
// the output of two builds shows whether a drawing change moved any pixel.
//
//   SDL_VIDEODRIVER=dummy ./frame_dump [output directory, default frames]

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "gfx/surface.h"
#include "gfx/video.h"

namespace {

constexpr unsigned kSeed = 20240531;

struct Frame {
    std::string name;
    std::function<void(game::Game&)> setup;
};

void start_question(game::Game& g, int level) {
    g.state = "menu";
    g._start_new_game();
    g.level_manager->start_level(level);
    g._prepare_trial();
}

int correct_index(const game::Game& g) {
    const engine::ChoiceTrial* trial = g.level_manager->get_current_trial();
    return trial != nullptr ? trial->correct_index : 0;
}

const std::vector<Frame>& frames() {
    static const std::vector<Frame> list{
        {"menu", [](game::Game& g) { g.state = "menu"; }},
        // Levels up to 7 offer three answers, later ones four.
        {"question3", [](game::Game& g) { start_question(g, 2); }},
        {"question4", [](game::Game& g) { start_question(g, 9); }},
        {"feedback_right",
         [](game::Game& g) {
             start_question(g, 9);
             g._handle_choice(correct_index(g));
         }},
        {"feedback_wrong",
         [](game::Game& g) {
             start_question(g, 9);
             g._handle_choice((correct_index(g) + 1) % 4);
         }},
        {"level_complete",
         [](game::Game& g) {
             g.summary_lines = {"이번 단계 점수 4 / 5"};
             g.state = "level_complete";
         }},
        {"game_complete",
         [](game::Game& g) {
             g.total_score = 87;
             g.total_trials = 100;
             g.state = "game_complete";
         }},
        {"guide0",
         [](game::Game& g) {
             g.license_scroll_offset = 0;
             g.state = "license";
         }},
        {"guide3",
         [](game::Game& g) {
             g.license_scroll_offset = 3;
             g.state = "license";
         }},
    };
    return list;
}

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
            options.settings = game::screen_settings_for(size.width, size.height);
            options.log_dir = logs;
            auto g = std::make_unique<game::Game>(options, game::RandomSource(kSeed));
            for (const Frame& frame : frames()) {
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
