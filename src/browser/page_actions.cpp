#include "browser/page_actions.h"

#include "browser/overlay_states.h"
#include "gamedata/constants.h"

namespace browser {

void _reset_start_fields(engine::ChoiceGame& game) {
    game.total_score = 0;
    game.total_trials = 0;
    game.license_scroll_offset = 0;
    game.summary_lines.clear();
    game.feedback_text.clear();
    game.feedback_timer = 0;
}

void _go_menu(engine::ChoiceGame& game) {
    const OverlayStateNames& s = OVERLAY_STATES();
    if (game.state != s.MENU_STATE && game.state != s.GAME_COMPLETE_STATE) {
        try {
            game._finish_session("stopped");
        } catch (...) {
            // The menu is reached all the same.
        }
    }
    game.license_scroll_offset = 0;
    game.feedback_text.clear();
    game.feedback_timer = 0;
    game.summary_lines.clear();
    game.state = s.MENU_STATE;
}

void _open_guide(engine::ChoiceGame& game) { game.state = gamedata::GAME_STATES.LICENSE; }

void _advance_level(engine::ChoiceGame& game) {
    if (!game.level_manager) return;
    if (_safe_is_last(&game)) {
        game.state = OVERLAY_STATES().GAME_COMPLETE_STATE;
        try {
            game._finish_session("completed");
        } catch (...) {
            // The game-complete screen shows all the same.
        }
        return;
    }
    game.level_manager->next_level();
    game.start_level(game.level_manager->level_index());
}

void _restart_current(engine::ChoiceGame& game) {
    if (game.level_manager) game.start_level(game.level_manager->level_index());
}

bool _handle_action(engine::ChoiceGame& game, const std::optional<std::string>& action,
                    BrowserOverlayBridge& bridge) {
    if (!action || action->empty()) return false;
    const OverlayStateNames& s = OVERLAY_STATES();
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
    const std::string& state = game.state;
    // "menu" also leaves a running question: the page's heads-up bar offers it
    // so that nobody has to use the browser's back button, which leaves the site.
    const bool in_level = state == gamedata::GAME_STATES.PLAYING || state == gamedata::GAME_STATES.FEEDBACK;
    if (name == "start" && state == s.MENU_STATE) {
        _reset_start_fields(game);
        game.start_level(0);
    } else if (name == "next" && state == s.LEVEL_COMPLETE_STATE) {
        _advance_level(game);
    } else if (name == "restart" && state == s.GAME_OVER_STATE) {
        _restart_current(game);
    } else if (name == "menu" && (state == s.LEVEL_COMPLETE_STATE || state == s.GAME_COMPLETE_STATE ||
                                  state == s.GAME_OVER_STATE || state == s.LICENSE_STATE || in_level)) {
        _go_menu(game);
    } else if (name == "guide" && state == s.MENU_STATE) {
        _open_guide(game);
    } else if (name == "checkup" && state == s.MENU_STATE && game._checkup_offered()) {
        _reset_start_fields(game);
        game._start_checkup();
    } else if (name == "continue" && state == s.MENU_STATE && game.residents.continue_level()) {
        _reset_start_fields(game);
        game._continue_game();
    } else {
        return false;
    }
    // The second click of a double click on the page's button lands on the
    // new screen's canvas; the game ignores it like one of its own.
    game._note_screen_change();
    if (const std::optional<bool> visible = bridge.focus()) game.focus_ring_visible = *visible;
    return true;
}

}  // namespace browser
