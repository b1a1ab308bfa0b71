/*
 * Builds one JSON object of page texts from the language manager's table and from constants in
 * gamedata. The inner objects, dialogs and residents, are filled first and then moved into the
 * outer one. The residents part runs over a key list, so its member names are computed rather than
 * written out.
 */
#include "browser/page_texts.h"

#include <string>
#include <string_view>
#include <utility>

#include "gamedata/fixed_texts.h"

namespace browser {

using formats::JsonValue;

namespace {

// The texts of the menu's player line and of the residents' chooser, by
// their keys in the text table. The page gets each under the same key in
// camelCase (who_plays: whoPlays), in the record's member "residents".
constexpr std::string_view RESIDENTS_TEXT_KEYS[] = {
    "player_today", "guest", "choose_player", "continue_game", "continue_from", "checkup",
    "who_plays", "who_plays_hint", "edit_players_title", "edit_players_hint", "no_players_yet",
    "play_as_guest", "add_player", "edit_players", "done_editing", "back",
    "previous_page", "next_page", "page_number", "add_player_hint",
    "rename_player", "rename_player_hint", "add_confirm", "rename_confirm", "cancel",
    "remove_player", "remove_question", "remove_explained", "remove_keeps_games", "keep_player",
    "adapt_strength", "read_aloud_on", "read_aloud_off",
};

// Drops each underscore and raises the letter after it: who_plays_hint becomes whoPlaysHint. Only
// a to z is raised; a digit after an underscore is kept as it is and still clears the flag. The
// page looks texts up by these results, so a change here renames members it relies on.
std::string camel_case(std::string_view key) {
    std::string out;
    bool upper = false;
    for (const char c : key) {
        if (c == '_') {
            upper = true;
        } else {
            out.push_back(upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
            upper = false;
        }
    }
    return out;
}

}  // namespace

JsonValue _build_page_texts(const engine::ChoiceGame& game) {
    const gamedata::LanguageManager& lang = game.language_manager;
    JsonValue dialogs = JsonValue::object();
    for (const gamedata::DialogKind& kind : gamedata::DIALOG_KINDS) {
        JsonValue dialog = JsonValue::object();
        dialog.add("kicker", kind.kicker).add("touchBody", kind.touch_body);
        dialogs.add(std::string(kind.name), std::move(dialog));
    }
    JsonValue residents = JsonValue::object();
    // A key added to the list reaches the page without further code here. read_aloud_on and
    // read_aloud_off are in the list too, so those texts go out twice, here and at the top level
    // below.
    for (const std::string_view key : RESIDENTS_TEXT_KEYS) residents.add(camel_case(key), lang.get_text(key));
    JsonValue texts = JsonValue::object();
    texts.add("title", lang.get_title())
        .add("subtitle", lang.get_subtitle())
        .add("guideTitle", lang.get_text("license_title"))
        .add("guideText", lang.get_license_text())
        .add("guideDialog", gamedata::GUIDE_DIALOG.name)
        .add("backLabel", gamedata::BACK_TO_MENU)
        .add("readAloud", lang.get_text("read_aloud"))
        .add("readAloudOn", lang.get_text("read_aloud_on"))
        .add("readAloudOff", lang.get_text("read_aloud_off"))
        .add("readAloudNoVoice", lang.get_text("read_aloud_no_voice"))
        .add("dialogs", std::move(dialogs))
        .add("residents", std::move(residents));
    return texts;
}

}  // namespace browser
