#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/choice_contract.h"
#include "game/levels.h"

// The check-up ("표정 읽기 확인"): faces training never shows, at three
// strengths, always in the same order, so that one month's check-up
// compares with the next. It is one round of questions with every mood's
// word offered, in the moods' own order, so the buttons never move.
namespace game {

// The strengths each mood is shown at, in whole percent.
inline constexpr std::array<int, 3> CHECKUP_STRENGTHS{30, 60, 100};
// The person kept out of training, and the picture of a trained person
// that training never picks.
inline constexpr std::string_view CHECKUP_PERSON = "grandfather";
inline constexpr int CHECKUP_PICTURE = FACE_PICTURES_PER_MOOD;
// Every mood at every strength, once on a trained person and once on the
// fourth person.
inline constexpr int CHECKUP_QUESTIONS = 36;

struct CheckupFace {
    std::string_view person;
    std::string_view mood;
    int picture = 0;
    int strength = 100;  // whole percent
    bool trained_person = false;
};

// The check-up's faces in the order they are asked.
const std::vector<CheckupFace>& checkup_faces();

class CheckupManager : public engine::LevelManagerContract {
public:
    CheckupManager();

    void start_level(int level_index) override;
    const engine::ChoiceTrial* get_current_trial() const override;
    bool check_answer(int option_index) override;
    bool next_trial() override;
    // The check-up is one round.
    bool is_last_level() const override { return true; }
    void next_level() override {}
    int level_index() const override { return 0; }
    engine::LevelInfo get_level_info() const override;

    const std::vector<Trial>& trials() const { return trials_; }

private:
    std::vector<Trial> trials_;
    int current_ = 0;
    int score_ = 0;
};

}  // namespace game
