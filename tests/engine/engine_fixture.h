#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../gfx/touch_tap.h"
#include "game/game.h"
#include "gfx/keys.h"
#include "test_env.h"

namespace engine_test {

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The state's name, for tables of cases written with names.
inline std::string state_of(const engine::ChoiceGame& game) { return std::string(engine::state_name(game.state())); }

inline void push_key(int key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = 0;
    SDL_PushEvent(&e);
}

inline void push_click(int x, int y, int button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = static_cast<Uint8>(button);
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// A tap on the touch screen, as SDL queues it (the window is the screen's size here).
inline void push_tap(int x, int y) { gfx_test::push_touch_tap(x, y, 1440, 900); }

inline void push_wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

inline void push_quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// A game on a screen that nobody sees (no window system needed), with its
// own log directory, a fixed wall clock and a frame clock that never sleeps.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_dir = test_env::make_temp_dir("ondari_engine_");
    }
    void TearDown() override {
        game_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(log_dir, ignored);
    }

    engine::EngineOptions options(int width = 1440, int height = 900, bool web = false) {
        engine::EngineOptions o;
        o.web = web;
        o.settings = gamedata::screen_settings_for(width, height);
        o.log_dir = log_dir;
        o.wall_clock = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)); };
        o.frame_clock = os::FrameClock([] { return 0.0; }, [](double) {});
        o.steady_clock = [this] { return now_ms; };
        o.canvas_metrics = [] { return std::optional<platform::CanvasMetrics>(); };
        o.face_onset = face_onset;
        return o;
    }
    game::Game& make(int width = 1440, int height = 900, bool web = false, std::uint64_t seed = 42) {
        game_ = std::make_unique<game::Game>(options(width, height, web), game::RandomSource(seed));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return *game_;
    }
    game::Game& g() { return *game_; }
    // Most tests look at a still face; the onset's own tests (and one of
    // reading aloud) let it move.
    bool face_onset = false;
    game::LevelManager& levels() { return dynamic_cast<game::LevelManager&>(*game_->level_manager); }
    int right_index() { return levels().current_trial->correct_index; }
    int wrong_index() { return (right_index() + 1) % static_cast<int>(levels().current_trial->options.size()); }

    // Runs one frame (events, update, draw) and returns whether the loop goes
    // on; the presses' clock moves on by a frame.
    bool frame() {
        const bool running = game_->step();
        now_ms += FRAME_MS;
        return running;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Brings a new game to the state with keys, as a player would: "menu",
    // "playing", "feedback", "level_complete" (level 1 done), "game_complete"
    // (level 20 done) or "license".
    void reach(std::string_view state) {
        const auto key = [this](int k) {
            push_key(k);
            frame();
        };
        const auto finish_level = [this] {
            for (int q = 0; q < 5; ++q) {
                push_key(gfx::keys::SPACE);
                frames(gamedata::FEEDBACK_DURATION);
            }
        };
        if (state == "license") key(gfx::keys::I);
        if (state == "menu" || state == "license") return;
        key(gfx::keys::SPACE);
        if (state == "feedback") key(gfx::keys::SPACE);
        if (state == "game_complete") game_->start_level(gamedata::TOTAL_LEVELS - 1);
        if (state == "level_complete" || state == "game_complete") finish_level();
    }

    // Answers the open question by clicking its button after a look at the
    // face, and lets the feedback run out.
    void answer(bool right) {
        now_ms += 1000.0;
        const gfx::Rect r = g().option_rects()[static_cast<std::size_t>(right ? right_index() : wrong_index())];
        push_click(r.centerx(), r.centery());
        frames(gamedata::FEEDBACK_DURATION);
    }
    std::vector<std::string> log_rows() {
        const std::string text = read_file(log_dir / "novari_53_emotion_recognition_sessions.csv");
        std::vector<std::string> rows;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            rows.push_back(text.substr(start, end - start));
        }
        if (!rows.empty()) rows.erase(rows.begin());  // header
        return rows;
    }

    std::filesystem::path log_dir;
    // A frame's time at 60 frames a second, in whole milliseconds so that
    // times add up exactly.
    static constexpr double FRAME_MS = 16.0;
    double now_ms = 0.0;  // the clock that times pointer presses
    std::unique_ptr<game::Game> game_;
};

}  // namespace engine_test
