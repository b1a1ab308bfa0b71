// How long the drawer takes for one face: at 512 px (the tools' size, the
// target's) and at 256 px (the board's), full strength and halfway; and one
// frame of the play screen while the face moves (what the onset costs a
// frame against the 16.7 ms of 60 frames a second).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "faces/face_drawer.h"
#include "frame_states.h"
#include "game/game.h"

namespace {

std::unique_ptr<game::Game> g_game;

void BM_Face(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const double strength = state.range(1) / 100.0;
    for (auto _ : state) {
        gfx::Surface face = faces::draw_face("woman", "surprised", 0, strength, size);
        benchmark::DoNotOptimize(face.sdl());
    }
}
BENCHMARK(BM_Face)->Args({512, 100})->Args({512, 50})->Args({256, 100})->Unit(benchmark::kMillisecond);

// Every face in turn, so no one face's shape flatters the figure.
void BM_EveryFace512(benchmark::State& state) {
    std::size_t i = 0;
    struct Entry {
        std::string_view person, mood;
        int picture;
    };
    std::vector<Entry> all;
    for (std::string_view person : faces::PEOPLE)
        for (std::string_view mood : faces::MOODS)
            for (std::size_t p = 0; p < faces::pictures_of(person, mood).size(); ++p)
                all.push_back({person, mood, static_cast<int>(p)});
    for (auto _ : state) {
        const Entry& e = all[i++ % all.size()];
        gfx::Surface face = faces::draw_face(e.person, e.mood, e.picture, 1.0, 512);
        benchmark::DoNotOptimize(face.sdl());
    }
}
BENCHMARK(BM_EveryFace512)->Unit(benchmark::kMillisecond);

// A play-screen frame at 1440 x 900 whose face is a step further each time.
void BM_OnsetFrame(benchmark::State& state) {
    frame_states::start_question(*g_game, 9);
    int frame = 0;
    for (auto _ : state) {
        g_game->face_onset_frame = frame++ % (engine::FACE_ONSET_FRAMES - 1);
        g_game->render();
    }
}
BENCHMARK(BM_OnsetFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::EngineOptions options;
    options.settings = gamedata::screen_settings_for(1440, 900);
    options.log_dir = std::filesystem::temp_directory_path() / "ondari_face_bench_logs";
    g_game = std::make_unique<game::Game>(options);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_game.reset();
    return 0;
}
