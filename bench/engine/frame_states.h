#pragma once

// The game states that the benchmarks, the profiling probe and the frame
// dump put the game in, by name, so all three draw the same frames.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"

namespace frame_states {

struct State {
    std::string name;
    std::function<void(game::Game&)> setup;
};

inline void start_question(game::Game& g, int level) {
    g.state = "menu";
    g._start_new_game();
    g.level_manager->start_level(level);
    g._prepare_trial();
    g.focus_ring_visible = true;  // a keyboard player's frame: the most drawing
}

inline int correct_index(const game::Game& g) {
    const engine::ChoiceTrial* trial = g.level_manager->get_current_trial();
    return trial != nullptr ? trial->correct_index : 0;
}

inline const std::vector<State>& all() {
    static const std::vector<State> list{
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

inline std::optional<State> find(std::string_view name) {
    for (const State& state : all()) {
        if (state.name == name) return state;
    }
    return std::nullopt;
}

}  // namespace frame_states
