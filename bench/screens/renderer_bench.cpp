// One frame of each screen the UI renderer draws at 1440 x 900: the
// background fill plus that screen's drawing. The bare fill of the whole
// screen runs first as the baseline; every later result carries x_fill, its
// time per frame as a multiple of the fill's.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gamedata/constants.h"
#include "gamedata/language.h"
#include "gfx/surface.h"
#include "gfx/video.h"
#include "screens/ui_renderer.h"

namespace {

struct Frame {
    Frame() : screen(gfx::Surface::opaque(1440, 900)), ui(screen, lang, gamedata::screen_settings_for(1440, 900)) {}
    gamedata::LanguageManager lang;
    gfx::Surface screen;
    screens::UIRenderer ui;
};

// Made in main between starting and stopping SDL: its fonts must close before the font library does.
Frame* g_frame = nullptr;
Frame& frame() { return *g_frame; }

const screens::Lines LEFT{"단계 3", "문항 2 / 5"};
const screens::Lines RIGHT{"점수 1"};

template <typename Draw>
void run_frames(benchmark::State& state, Draw draw) {
    Frame& f = frame();
    for (auto _ : state) {
        f.screen.fill(gamedata::COLORS.BACKGROUND);
        draw(f.ui);
        benchmark::DoNotOptimize(f.screen.sdl());
        benchmark::ClobberMemory();
    }
}

void BM_Fill(benchmark::State& state) {
    run_frames(state, [](screens::UIRenderer&) {});
}
void BM_Menu(benchmark::State& state) {
    run_frames(state, [](screens::UIRenderer& ui) { ui.render_menu(); });
}
void BM_TopBar(benchmark::State& state) {
    run_frames(state, [](screens::UIRenderer& ui) {
        ui.render_top_bar(LEFT, std::string("어떤 마음인지 골라 주세요."), RIGHT);
    });
}
void BM_Feedback(benchmark::State& state) {
    run_frames(state, [](screens::UIRenderer& ui) { ui.render_feedback("맞았습니다.", gamedata::COLORS.SUCCESS); });
}
void BM_LevelComplete(benchmark::State& state) {
    run_frames(state, [](screens::UIRenderer& ui) { ui.render_level_complete({"이번 단계 점수 4 / 5"}, false); });
}
void BM_GameComplete(benchmark::State& state) {
    run_frames(state, [](screens::UIRenderer& ui) { ui.render_game_complete({"전체 점수 87 / 100"}); });
}
void BM_Guide(benchmark::State& state) {
    run_frames(state, [](screens::UIRenderer& ui) { ui.render_license(0); });
}

// Registered in this order so that the baseline is known when the others report.
BENCHMARK(BM_Fill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Menu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TopBar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Feedback)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelComplete)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameComplete)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Guide)->Unit(benchmark::kMicrosecond);

// Adds x_fill to each run from the library's own CPU timings, which stay
// steadier than wall time on a shared machine.
class RatioToFill : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> with_ratio = runs;
        for (Run& run : with_ratio) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
            const double per_frame = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            if (run.benchmark_name().rfind("BM_Fill", 0) == 0) fill_seconds_ = per_frame;
            if (fill_seconds_ > 0) run.counters["x_fill"] = benchmark::Counter(per_frame / fill_seconds_);
        }
        ConsoleReporter::ReportRuns(with_ratio);
    }

private:
    double fill_seconds_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    gfx::init();
    {
        Frame f;
        g_frame = &f;
        RatioToFill reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        g_frame = nullptr;
    }
    benchmark::Shutdown();
    gfx::quit();
    return EXIT_SUCCESS;
}
