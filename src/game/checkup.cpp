#include "game/checkup.h"

#include <cstddef>
#include <string>

#include "faces/face_tables.h"

namespace game {

namespace {

// Six rounds of six faces, each round every mood once. Within a round the
// moods step by five places (so neighbours differ, also across rounds);
// over the rounds each mood meets each strength once on each of the two
// kinds of face. A rule rather than a shuffle: no library's random numbers
// can change it.
std::vector<CheckupFace> make_faces() {
    constexpr int MOODS = static_cast<int>(faces::MOODS.size());
    constexpr int KINDS = static_cast<int>(CHECKUP_STRENGTHS.size()) * 2;
    constexpr int TRAINED = static_cast<int>(faces::TRAINING_PEOPLE);
    std::vector<CheckupFace> list;
    for (int round = 0; round < KINDS; ++round) {
        for (int slot = 0; slot < MOODS; ++slot) {
            const int mood = (slot * 5 + round * 2) % MOODS;
            const int kind = (round + mood) % KINDS;
            const int level = kind % static_cast<int>(CHECKUP_STRENGTHS.size());
            const bool trained = kind < static_cast<int>(CHECKUP_STRENGTHS.size());
            CheckupFace face;
            face.mood = faces::MOODS[static_cast<std::size_t>(mood)];
            face.strength = CHECKUP_STRENGTHS[static_cast<std::size_t>(level)];
            face.trained_person = trained;
            face.person = trained ? faces::PEOPLE[static_cast<std::size_t>((mood + level) % TRAINED)] : CHECKUP_PERSON;
            face.picture = trained ? CHECKUP_PICTURE : 0;
            list.push_back(face);
        }
    }
    return list;
}

// Every mood's word, in the moods' order: the same buttons for every face.
Trial checkup_trial(const CheckupFace& face) {
    Trial trial;
    for (const gamedata::Mood& mood : gamedata::MOODS) {
        if (mood.key == face.mood) trial.correct_index = static_cast<int>(trial.options.size());
        trial.options.emplace_back(mood.label);
        trial.option_keys.emplace_back(mood.key);
    }
    trial.person = std::string(face.person);
    trial.mood = std::string(face.mood);
    trial.answer = trial.options[static_cast<std::size_t>(trial.correct_index)];
    trial.face = engine::TrialFace{trial.person, trial.mood, face.picture, face.strength / 100.0};
    trial.prompt = std::string(TRIAL_PROMPT);
    trial.subject = trial.person;
    return trial;
}

}  // namespace

const std::vector<CheckupFace>& checkup_faces() {
    static const std::vector<CheckupFace> faces = make_faces();
    return faces;
}

CheckupManager::CheckupManager() {
    for (const CheckupFace& face : checkup_faces()) trials_.push_back(checkup_trial(face));
}

void CheckupManager::start_level(int) {
    current_ = 0;
    score_ = 0;
}

const engine::ChoiceTrial* CheckupManager::get_current_trial() const {
    return trials_.empty() ? nullptr : &trials_[static_cast<std::size_t>(current_)];
}

bool CheckupManager::check_answer(int option_index) {
    const bool right = option_index == trials_[static_cast<std::size_t>(current_)].correct_index;
    if (right) score_ += 1;
    return right;
}

bool CheckupManager::next_trial() {
    if (current_ + 1 >= static_cast<int>(trials_.size())) return false;
    current_ += 1;
    return true;
}

engine::LevelInfo CheckupManager::get_level_info() const {
    return {1, current_ + 1, static_cast<int>(trials_.size()), score_};
}

}  // namespace game
