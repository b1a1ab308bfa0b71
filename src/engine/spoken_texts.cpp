/*
 * Builds the sentences to be read aloud from templates in the language table. An answer is put
 * together from its place and its text, a question chains the prompt with its answers in order,
 * and each ending joins a closing line to a score line.
 */
#include "engine/spoken_texts.h"

namespace engine {

namespace {

// "첫째" … "여섯째", then "7번째" and on.
std::string place_of(int index, const gamedata::LanguageManager& lang) {
    const int place = index + 1;
    // Index 5 uses the key "place_6"; index 6 falls through to "place_n" with n = 7.
    if (place >= 1 && place <= 6) return lang.get_text("place_" + std::to_string(place));
    return lang.get_text("place_n", {{"n", std::to_string(place)}});
}

// Adds the space only between two texts that both have content, so an empty prompt leaves none at
// the front.
std::string sentences(const std::string& first, const std::string& second) {
    if (first.empty()) return second;
    if (second.empty()) return first;
    return first + " " + second;
}

}  // namespace

std::string spoken_option(const ChoiceTrial& trial, int index, const gamedata::LanguageManager& lang) {
    // An index outside the options gives an empty text, which sentences() leaves out.
    if (index < 0 || index >= static_cast<int>(trial.options.size())) return {};
    return lang.get_text("spoken_option", {{"place", place_of(index, lang)},
                                           {"option", trial.options[static_cast<std::size_t>(index)]}});
}

std::string spoken_question(const ChoiceTrial& trial, const gamedata::LanguageManager& lang) {
    std::string text = trial.prompt;
    for (int i = 0; i < static_cast<int>(trial.options.size()); ++i) {
        text = sentences(text, spoken_option(trial, i, lang));
    }
    return text;
}

std::string spoken_level_end(int score, int total, const gamedata::LanguageManager& lang) {
    return sentences(lang.get_text("complete"), lang.get_text("spoken_level_score", {{"total", std::to_string(total)},
                                                                                     {"score", std::to_string(score)}}));
}

std::string spoken_game_end(int score, int total, const gamedata::LanguageManager& lang) {
    return sentences(lang.get_text("all_complete"), lang.get_text("spoken_game_score", {{"total", std::to_string(total)},
                                                                                        {"score", std::to_string(score)}}));
}

}  // namespace engine
