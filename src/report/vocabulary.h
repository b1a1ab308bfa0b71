#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the report needs to know of a game: its key, which names its log
// files and fills their first column, its moods in display order, and the
// shape of a whole game.
namespace report {

struct Term {
    std::string key;    // as the logs write it: "sad"
    std::string label;  // as the staff read it: "슬픔"
};

struct Vocabulary {
    std::string game_key;
    std::vector<Term> moods;  // at most 32
    int levels = 20;
    int questions_per_level = 5;
    // The mood of the face at rest, which no strength changes.
    std::string rest_mood = "calm";
    // The check-up: one round of this many faces, and the person on them
    // that training never shows.
    int checkup_questions = 36;
    std::string untrained_person = {};

    // The position of a mood key in `moods`; nothing for an unknown key.
    std::optional<std::size_t> mood_index(std::string_view key) const {
        for (std::size_t i = 0; i < moods.size() && i < 32; ++i) {
            if (moods[i].key == key) return i;
        }
        return std::nullopt;
    }
};

}  // namespace report
