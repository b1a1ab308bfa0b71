#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/choice_contract.h"
#include "faces/face_tables.h"
#include "gamedata/constants.h"

namespace game {

inline constexpr std::string_view TRIAL_PROMPT = "이 분은 어떤 마음일까요?";

// Pictures of every person and mood that training shows (faces/face_tables);
// a question shows one of them, never the one that person and mood showed
// last. The check-up's pictures lie past them and are never picked.
inline constexpr int FACE_PICTURES_PER_MOOD = faces::TRAINING_PICTURES_PER_MOOD;

// How strongly a face shows its mood when nothing chooses otherwise: the full
// expression (a guest's game).
inline constexpr double FULL_STRENGTH = 1.0;

// Name of a person's picture of a mood: picture 0 is "woman_sad", the others
// "woman_sad_2", "woman_sad_3", ... (as ondari-faces writes them).
std::string face_picture_name(std::string_view person, std::string_view mood, int picture);

// One question: a person showing a mood at a strength (in `face`), and the
// mood labels offered.
struct Trial : engine::ChoiceTrial {
    std::string person;
    std::string mood;
    std::string answer;
};

// The random source of the questions. The game seeds it from the system;
// tests give it a seed.
using RandomSource = std::mt19937_64;
RandomSource system_seeded_random();

// This game's question source and level progress.
class LevelManager : public engine::LevelManagerContract {
public:
    explicit LevelManager(RandomSource random = system_seeded_random());

    int current_level = 0;
    int current_trial_index = 0;
    // The strength of the faces of the levels started from now on, 0 to 1.
    double face_strength = FULL_STRENGTH;
    int score = 0;
    std::vector<Trial> trials;
    std::optional<Trial> current_trial;

    void start_level(int level_index) override;
    const engine::ChoiceTrial* get_current_trial() const override;
    bool check_answer(int option_index) override;
    bool next_trial() override;
    bool is_last_level() const override;
    void next_level() override;
    int level_index() const override { return current_level; }
    engine::LevelInfo get_level_info() const override;
    void set_face_strength(double strength) override;
    int get_total_levels() const { return gamedata::TOTAL_LEVELS; }

    // One question for a person and a mood key at a level's difficulty.
    static Trial _make_trial(std::string_view person, std::string_view mood, gamedata::LevelConfig config,
                             RandomSource& random);

private:
    // Which picture to show of a person and mood: any but the one shown last.
    int _pick_picture(const std::string& person_and_mood);

    RandomSource random_;
    std::map<std::string, int> last_picture_;
};

}  // namespace game
