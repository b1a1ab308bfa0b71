#include "browser/page_actions.h"

namespace browser {

namespace {

// A screen action of the page, by the state it arrives in; false when the
// page does not offer it there (it is dropped; so is "restart", which belongs
// to a game-over state that this game has not). Each is the engine's own
// move; the page's one difference is the guide's scroll position, which it
// resets on "start" and "menu" (the desktop's guide opens where it was left).
bool _screen_action(engine::ChoiceGame& game, const std::string& name) {
    switch (game.state()) {
        case engine::GameState::menu:
            if (name == "start") {
                game._scroll_guide_to_top();
                game._start_new_game();
            } else if (name == "guide") {
                game._open_guide();
            } else if (name == "checkup" && game._checkup_offered()) {
                game._scroll_guide_to_top();
                game._start_checkup();
            } else if (name == "continue" && game.residents.continue_level()) {
                game._scroll_guide_to_top();
                game._continue_game();
            } else {
                return false;
            }
            return true;
        case engine::GameState::level_complete:
            if (name == "next") {
                game._go_next_level();
                return true;
            }
            // The page also leaves the level-complete screen for the menu,
            // which the game's own input offers on the desktop only.
            [[fallthrough]];
        // "menu" also leaves a running question: the page's heads-up bar offers it
        // so that nobody has to use the browser's back button, which leaves the site.
        case engine::GameState::playing:
        case engine::GameState::feedback:
        case engine::GameState::game_complete:
        case engine::GameState::license:
            if (name != "menu") return false;
            game._scroll_guide_to_top();
            try {
                game._leave_to_menu();
            } catch (...) {
                // The page's one other difference: a session that fails to
                // close does not stop its loop; the menu is reached all the same.
            }
            return true;
    }
    return false;
}

}  // namespace

bool _handle_action(engine::ChoiceGame& game, const std::optional<std::string>& action,
                    BrowserOverlayBridge& bridge) {
    if (!action || action->empty()) return false;
    const std::string& name = *action;
    // The page's read-aloud switch, in any state. It changes no screen, and
    // the focus stays on the page's button.
    if (name == "read_aloud_on" || name == "read_aloud_off") {
        const bool on = name == "read_aloud_on";
        game.read_aloud.set_on(on);
        // The same words as the desktop's key: the player hears that it works.
        if (on) game.read_aloud.say(game.language_manager.get_text("read_aloud_started"));
        return true;
    }
    // The page read when the chosen resident's last check-up began from its
    // log store ("last_checkup:" and its started_at, empty for none).
    constexpr std::string_view LAST_CHECKUP = "last_checkup:";
    if (std::string_view(name).starts_with(LAST_CHECKUP)) {
        const std::string started_at = name.substr(LAST_CHECKUP.size());
        game._note_last_checkup(started_at.empty() ? std::nullopt : std::optional<std::string>(started_at));
        return true;
    }
    // The page's setting for the faces' movement (page_config.js), from the
    // next question on; no screen changes.
    if (name == "face_onset_on" || name == "face_onset_off") {
        game.face_onset = name == "face_onset_on";
        return true;
    }
    if (!_screen_action(game, name)) return false;
    // The second click of a double click on the page's button lands on the
    // new screen's canvas; the game ignores it like one of its own.
    game._note_screen_change();
    if (const std::optional<bool> visible = bridge.focus()) game._show_focus_ring(*visible);
    return true;
}

}  // namespace browser
