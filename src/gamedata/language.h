#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// This game's texts: title, subtitle, the guide text and the short texts by key.
namespace gamedata {

extern const std::string_view GAME_TITLE;
extern const std::string_view GAME_SUBTITLE;
extern const std::string_view PAPER_BASIS;
extern const std::string_view LICENSE_TEXT;

struct Translation {
    std::string_view key;
    std::string_view text;
};
// The 19 texts of the game, then those of the residents' screens and of
// reading aloud, and the check-up's.
inline constexpr std::size_t TRANSLATION_COUNT = 90;
extern const Translation TRANSLATIONS[TRANSLATION_COUNT];

// The menu's lines for the staff while rows of the logs wait to be stored
// (one a sentence); empty when none waits.
std::string waiting_rows_note(int count);

class LanguageManager {
public:
    std::string current_language = "ko";

    // The text of key; a key the table lacks comes back unchanged.
    std::string get_text(std::string_view key) const;
    // The same with each {name} in it replaced by its value.
    using Fillers = std::initializer_list<std::pair<std::string_view, std::string>>;
    std::string get_text(std::string_view key, const Fillers& fillers) const;
    std::string get_title() const { return std::string(GAME_TITLE); }
    std::string get_subtitle() const { return std::string(GAME_SUBTITLE); }
    std::string get_license_text() const { return std::string(LICENSE_TEXT); }
    std::string get_current_language() const { return "ko"; }
    std::string toggle_language();
};

}  // namespace gamedata
