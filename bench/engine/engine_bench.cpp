// One whole frame of the game (update and draw into the screen surface,
// presentation excluded) in each state at 1440 x 900, next to a bare fill of
// the whole screen timed in the same run. Every result is also given as a
// multiple of the fill's time, which is steadier than the times themselves
// on a busy machine: of Surface::fill, and of SDL_FillRect, which streams
// past the cache and was Surface::fill's cost until gfx filled with its own
// stores (the yardstick earlier figures were measured with).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame_states.h"
#include "game/game.h"
#include "gfx/keys.h"

namespace {

std::unique_ptr<game::Game> g_game;

// Prints the usual table, then every frame's CPU time as a multiple of the fill's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With --benchmark_repetitions the table takes each frame's median.
            const bool repeated = run.repetitions > 1;
            if (repeated && !(run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")) continue;
            results_.emplace_back(run.benchmark_name(), run.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (results_.size() < 2) return;
        const double fill = results_[0].second;
        const double sdl_fill = results_[1].second;
        std::printf("\n%-16s %10s %8s %12s\n", "frame", "ms (cpu)", "x fill", "x SDL fill");
        for (const auto& [name, time] : results_) {
            std::printf("%-16s %10.3f %8.2f %12.2f\n", name.substr(0, name.find('/')).c_str(), time / 1e6, time / fill,
                        time / sdl_fill);
        }
    }

private:
    std::vector<std::pair<std::string, double>> results_;
};

void BM_Fill(benchmark::State& state) {
    for (auto _ : state) {
        g_game->screen.fill(gamedata::COLORS.BACKGROUND);
        benchmark::ClobberMemory();
    }
}

void BM_SdlFill(benchmark::State& state) {
    SDL_Surface* screen = g_game->screen.sdl();
    const gfx::Color c = gamedata::COLORS.BACKGROUND;
    const Uint32 pixel = SDL_MapRGBA(screen->format, c.r, c.g, c.b, c.a);
    for (auto _ : state) {
        SDL_FillRect(screen, nullptr, pixel);
        benchmark::ClobberMemory();
    }
}

// Puts the game in a state, then times update + render of one frame there.
template <typename Setup>
void frame_in(benchmark::State& state, Setup setup) {
    game::Game& g = *g_game;
    setup(g);
    for (auto _ : state) {
        // Hold the feedback message on screen without letting it run out.
        if (g.state == "feedback") g.feedback_timer = 50;
        g.update();
        g.render();
        benchmark::ClobberMemory();
    }
}

// Each frame in one of the named states that the frame dump draws too.
void BM_State(benchmark::State& s, const frame_states::State& named) { frame_in(s, named.setup); }

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::filesystem::path logs = std::filesystem::temp_directory_path() / "ondari_bench_logs";
    engine::EngineOptions options;
    options.settings = gamedata::screen_settings_for(1440, 900);
    options.log_dir = logs;
    g_game = std::make_unique<game::Game>(options);

    benchmark::Initialize(&argc, argv);
    // The fills run first: the least any full redraw costs, the yardsticks of the rest.
    benchmark::RegisterBenchmark("Fill", BM_Fill)->MinTime(0.5);
    benchmark::RegisterBenchmark("SdlFill", BM_SdlFill)->MinTime(0.5);
    for (const char* name : {"menu", "question4", "feedback_right", "level_complete", "game_complete", "guide0"}) {
        benchmark::RegisterBenchmark(name, BM_State, *frame_states::find(name))->MinTime(0.5);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    g_game->_finish_session("stopped");
    g_game.reset();
    gfx::quit();
    std::filesystem::remove_all(logs);
    return 0;
}
