#pragma once

#include <optional>
#include <string>
#include <vector>

// What the four-choice engine needs from a game: a level manager that hands
// out trials. The engine knows nothing of what a trial shows.
namespace engine {

// A screen shown before a level's first question; every field may be empty.
struct StudyScreen {
    std::string title;
    std::string image;
    std::vector<std::string> lines;
    friend bool operator==(const StudyScreen&, const StudyScreen&) = default;
};

// A face drawn for the question (faces/): who, which of the face tables'
// moods and pictures, and how strongly the expression shows, 0 (the face at
// rest) to 1 (the full expression).
struct TrialFace {
    std::string person;
    std::string mood;
    int picture = 0;
    double strength = 1.0;
    friend bool operator==(const TrialFace&, const TrialFace&) = default;
};

// One question as the engine sees it.
struct ChoiceTrial {
    std::vector<std::string> options;        // at least one; entry i labels button i
    int correct_index = 0;                   // checked by the level manager; shown after a wrong answer
    std::string image;                       // picture under assets/icons; empty for none
    std::string prompt;                      // shown when there is no picture
    std::string study_text;                  // non-empty: the question opens in its study phase
    std::vector<std::string> option_images;  // non-empty: picture buttons, one per option
    // For the answer log: who or what the question shows, and a stable key
    // per option (empty: the option texts serve).
    std::string subject;
    std::vector<std::string> option_keys;
    // A face drawn on the board instead of a picture file.
    std::optional<TrialFace> face;
    friend bool operator==(const ChoiceTrial&, const ChoiceTrial&) = default;
};

// Where the player stands; level and question count from 1.
struct LevelInfo {
    int level = 1;
    int question = 1;
    int total_questions = 0;
    int score = 0;
    friend bool operator==(const LevelInfo&, const LevelInfo&) = default;
};

class LevelManagerContract {
public:
    virtual ~LevelManagerContract() = default;

    // Builds the level's questions, makes the first current, zeroes the level score.
    virtual void start_level(int level_index) = 0;
    // The same trial until next_trial(); nullptr before the first level.
    virtual const ChoiceTrial* get_current_trial() const = 0;
    // True for the right option, which also counts into the level score.
    virtual bool check_answer(int option_index) = 0;
    // True when another question of this level is now current.
    virtual bool next_trial() = 0;
    virtual bool is_last_level() const = 0;
    virtual void next_level() = 0;
    // The 0-based index of the current level.
    virtual int level_index() const = 0;
    virtual LevelInfo get_level_info() const = 0;
    // Screens to show before the level's first question; none by default.
    virtual std::vector<StudyScreen> study_screens() const { return {}; }
    // The current question's face is drawn at this strength (0 to 1).
    virtual void set_face_strength(double) {}
};

}  // namespace engine
