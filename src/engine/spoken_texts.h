#pragma once

#include <string>

#include "engine/choice_contract.h"
#include "gamedata/language.h"

// What reading aloud says, built from the text table: the same words the
// screen shows, and in words what the screen shows in figures.
namespace engine {

// The prompt, then each answer with its place: "이 분은 어떤 마음일까요?
// 첫째, 기쁨. 둘째, 슬픔. 셋째, 화남."
std::string spoken_question(const ChoiceTrial& trial, const gamedata::LanguageManager& lang);
// One answer with its place: "둘째, 슬픔."
std::string spoken_option(const ChoiceTrial& trial, int index, const gamedata::LanguageManager& lang);
// "단계를 마쳤습니다. 5문제 중 4문제를 맞혔습니다."
std::string spoken_level_end(int score, int total, const gamedata::LanguageManager& lang);
// "모든 단계를 마쳤습니다. 모두 100문제 중 87문제를 맞혔습니다."
std::string spoken_game_end(int score, int total, const gamedata::LanguageManager& lang);

}  // namespace engine
