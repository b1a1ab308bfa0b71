/*
 * Builds a level's questions and keeps the player's place and score in it. start_level draws moods
 * and people, has _make_trial lay out the answers, then sets each face's picture and strength.
 * Answers are checked against current_trial, a copy of the entry in trials that next_trial
 * replaces. The random source and the pictures last shown carry over from level to level.
 */
#include "game/levels.h"

#include <algorithm>
#include <array>

namespace game {

RandomSource system_seeded_random() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return RandomSource(seed);
}

LevelManager::LevelManager(RandomSource random) : random_(std::move(random)) {}

std::string face_picture_name(std::string_view person, std::string_view mood, int picture) {
    return faces::face_name(person, mood, picture);
}

int LevelManager::_pick_picture(const std::string& person_and_mood) {
    const auto last = last_picture_.find(person_and_mood);
    int picture = 0;
    if (last == last_picture_.end()) {
        picture = std::uniform_int_distribution<int>(0, FACE_PICTURES_PER_MOOD - 1)(random_);
    } else if (FACE_PICTURES_PER_MOOD > 1) {
        // one of the others, each as likely
        picture = std::uniform_int_distribution<int>(0, FACE_PICTURES_PER_MOOD - 2)(random_);
        // Draws from one number fewer and steps over the last picture: with three pictures and 1
        // shown last, a draw of 0 stays 0 and a draw of 1 becomes 2.
        if (picture >= last->second) picture += 1;
    }
    // start_level does not clear this map, so a repeat is also avoided across levels.
    last_picture_[person_and_mood] = picture;
    return picture;
}

Trial LevelManager::_make_trial(std::string_view person, std::string_view mood, gamedata::LevelConfig config,
                                RandomSource& random) {
    const std::string answer(gamedata::mood_label(mood).value_or(mood));

    std::vector<std::string> close_pool;
    // Close moods are the harder wrong answers; a level without use_close draws its wrong answers
    // from all the other moods alike.
    if (config.use_close) {
        for (std::string_view close : gamedata::close_moods(mood)) {
            if (close != mood) close_pool.emplace_back(gamedata::mood_label(close).value_or(close));
        }
    }
    std::vector<std::string> others;
    for (const gamedata::Mood& candidate : gamedata::MOODS) {
        if (candidate.key == mood) continue;
        // close_pool holds labels, not keys, so the label is compared; without this a close mood
        // could be offered twice.
        if (std::find(close_pool.begin(), close_pool.end(), candidate.label) != close_pool.end()) continue;
        others.emplace_back(candidate.label);
    }
    std::shuffle(others.begin(), others.end(), random);

    std::vector<std::string> wrong = close_pool;
    // Close moods go in front so that the cut below drops the others first: with four options and
    // two close moods, both stay and one shuffled other joins them.
    wrong.insert(wrong.end(), others.begin(), others.end());
    // The floor of 0 matters before the cast: -1 as a size_t would be huge and nothing would be
    // cut.
    const auto wanted = static_cast<std::size_t>(std::max(0, config.option_count - 1));
    if (wrong.size() > wanted) wrong.resize(wanted);

    Trial trial;
    trial.options = std::move(wrong);
    trial.options.push_back(answer);
    // The answer was added last, so its place has to be mixed before its index is looked up.
    std::shuffle(trial.options.begin(), trial.options.end(), random);
    trial.correct_index =
        static_cast<int>(std::find(trial.options.begin(), trial.options.end(), answer) - trial.options.begin());
    trial.person = std::string(person);
    trial.mood = std::string(mood);
    trial.answer = answer;
    // Picture and strength are only starting values; start_level sets both.
    trial.face = engine::TrialFace{trial.person, trial.mood, 0, FULL_STRENGTH};
    trial.prompt = std::string(TRIAL_PROMPT);
    // The answer log names the person and the moods by their keys.
    trial.subject = trial.person;
    for (const std::string& label : trial.options) {
        const auto mood_of_label = std::find_if(gamedata::MOODS.begin(), gamedata::MOODS.end(),
                                                [&](const gamedata::Mood& m) { return m.label == label; });
        // A label that matches no mood is logged as itself, which keeps option_keys in step with
        // options.
        trial.option_keys.emplace_back(mood_of_label != gamedata::MOODS.end() ? mood_of_label->key
                                                                             : std::string_view(label));
    }
    return trial;
}

void LevelManager::start_level(int level_index) {
    current_level = level_index;
    current_trial_index = 0;
    score = 0;
    const gamedata::LevelConfig config = gamedata::get_level_config(level_index);

    // A shuffled copy of all moods, cut short, is a uniform sample in random order.
    std::array<std::string_view, gamedata::MOODS.size()> moods{};
    std::transform(gamedata::MOODS.begin(), gamedata::MOODS.end(), moods.begin(),
                   [](const gamedata::Mood& m) { return m.key; });
    std::shuffle(moods.begin(), moods.end(), random_);
    // No mood comes twice in a level, so it has at most as many questions as there are moods.
    const std::size_t count = std::min<std::size_t>(gamedata::TRIALS_PER_LEVEL, moods.size());

    std::uniform_int_distribution<std::size_t> pick_person(0, gamedata::PEOPLE.size() - 1);
    trials.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view person = gamedata::PEOPLE[pick_person(random_)];
        Trial trial = _make_trial(person, moods[i], config, random_);
        trial.face->picture = _pick_picture(trial.person + "_" + trial.mood);
        trial.face->strength = face_strength;
        trials.push_back(std::move(trial));
    }
    // front() needs at least one question, so neither TRIALS_PER_LEVEL nor the mood table may be
    // empty.
    current_trial = trials.front();
}

const engine::ChoiceTrial* LevelManager::get_current_trial() const {
    return current_trial ? &*current_trial : nullptr;
}

// Each call with the right index adds a point, so call it once per question.
bool LevelManager::check_answer(int option_index) {
    const bool right = current_trial && option_index == current_trial->correct_index;
    if (right) score += 1;
    return right;
}

bool LevelManager::next_trial() {
    current_trial_index += 1;
    if (current_trial_index < static_cast<int>(trials.size())) {
        current_trial = trials[static_cast<std::size_t>(current_trial_index)];
        return true;
    }
    // current_trial still holds the last question after this.
    return false;
}

void LevelManager::set_face_strength(double strength) {
    // Changes only the current copy; the entry in trials and the questions after it keep the
    // strength the level started with.
    if (current_trial && current_trial->face) current_trial->face->strength = strength;
}

bool LevelManager::is_last_level() const { return current_level >= gamedata::TOTAL_LEVELS - 1; }

// Moves the number only: the old questions stay until start_level is called.
void LevelManager::next_level() { current_level += 1; }

engine::LevelInfo LevelManager::get_level_info() const {
    // Level and question count from 0 inside and from 1 for the engine.
    return {current_level + 1, current_trial_index + 1, static_cast<int>(trials.size()), score};
}

}  // namespace game
