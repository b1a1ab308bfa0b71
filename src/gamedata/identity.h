#pragma once

#include <array>
#include <string>
#include <string_view>

#include "logs/log_names.h"

// What names this game in its files, for the game and its staff report
// program alike: the game key, the two logs' file names, and the moods' keys
// and labels. Header only and SDL-free, so the report program reads it
// without linking the drawing layers.
namespace gamedata {

inline constexpr std::string_view GAME_KEY = "novari_53_emotion_recognition";

// novari_53_emotion_recognition_sessions.csv and ..._answers.csv.
inline std::string session_log_name() { return logs::session_log_name(GAME_KEY); }
inline std::string answer_log_name() { return logs::answer_log_name(GAME_KEY); }

struct Mood {
    std::string_view key;
    std::string_view label;
};
inline constexpr std::array<Mood, 6> MOODS{{
    {"happy", "기쁨"},
    {"sad", "슬픔"},
    {"angry", "화남"},
    {"surprised", "놀람"},
    {"worried", "걱정"},
    {"calm", "편안함"},
}};

}  // namespace gamedata
