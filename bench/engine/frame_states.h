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
    g._leave_to_menu();
    g._start_new_game();
    g.start_level(level);
    g._show_focus_ring(true);  // a keyboard player's frame: the most drawing
}

inline int correct_index(const game::Game& g) {
    const engine::ChoiceTrial* trial = g.level_manager->get_current_trial();
    return trial != nullptr ? trial->correct_index : 0;
}

// Answers the game's questions as a player would, `right` of them right
// first, each message left to run out (updates only, nothing drawn), until
// `answers` are given.
inline void answer(game::Game& g, int answers, int right) {
    for (int i = 0; i < answers; ++i) {
        const int index = correct_index(g);
        g._handle_choice(i < right ? index : (index + 1) % 3);
        while (g.state() == engine::GameState::feedback) g.update();
    }
}

inline const std::vector<State>& all() {
    static const std::vector<State> list{
        {"menu", [](game::Game& g) { g._leave_to_menu(); }},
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
             g._leave_to_menu();
             g._start_new_game();
             answer(g, 5, 4);  // "이번 단계 점수 4 / 5"
         }},
        {"game_complete",
         [](game::Game& g) {
             g._leave_to_menu();
             g._start_new_game();
             for (int level = 0; level < 20; ++level) {
                 answer(g, 5, level < 7 ? 5 : 4);  // 87 of 100
                 if (level < 19) g._go_next_level();
             }
         }},
        {"guide0",
         [](game::Game& g) {
             g._leave_to_menu();
             g._scroll_guide_to_top();
             g._open_guide();
         }},
        {"guide3",
         [](game::Game& g) {
             g._leave_to_menu();
             g._scroll_guide_to_top();
             g._open_guide();
             g._wheel_turned(-3);  // three lines down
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
