/*
 * Fills the records for the page's dialogs: title, body, lines and the buttons' actions. Two of
 * the functions read the drawing call's arguments, whose types decide what becomes a line and what
 * is a flag; the other two take none. The action names must match those that _handle_action
 * accepts in the state where the dialog shows.
 */
#include "browser/modals.h"

#include <string>
#include <utility>
#include <vector>

#include "gamedata/fixed_texts.h"
#include "gamedata/language.h"

namespace browser {

namespace {

std::vector<std::string> texts_of(const ArgValue::List& items) {
    std::vector<std::string> lines;
    lines.reserve(items.size());
    for (const ArgValue& item : items) lines.push_back(_safe_text(item));
    return lines;
}

}  // namespace

engine::ModalRecord _capture_level_complete(const Args& args) {
    std::vector<std::string> lines;
    bool is_last = false;
    if (!args.empty()) {
        const ArgValue& first = args.front();
        if (const ArgValue::List* items = first.as_list()) {
            lines = texts_of(*items);
            if (args.size() > 1) {
                // A second argument that is not a bool is ignored, and the level counts as not the
                // last.
                if (const bool* flag = args[1].as_bool()) is_last = *flag;
            }
        } else if (const bool* flag = first.as_bool()) {
            is_last = *flag;
            // Both numbers are needed for the line: (true, 7, 10) gives "7 / 10", while (true, 7)
            // gives no line.
            if (args.size() >= 3) lines.push_back(_safe_text(args[1]) + " / " + _safe_text(args[2]));
        } else {
            // With neither a list nor a flag in front, every argument becomes its own line, the
            // first included.
            lines = texts_of(args);
        }
    }
    engine::ModalRecord modal;
    modal.modalKicker = gamedata::LEVEL_COMPLETE_DIALOG.name;
    modal.modalTitle = is_last ? gamedata::LAST_LEVEL_COMPLETE_TITLE : gamedata::LEVEL_COMPLETE_TITLE;
    modal.modalBody = is_last ? gamedata::LAST_LEVEL_COMPLETE_BODY : gamedata::LEVEL_COMPLETE_BODY;
    modal.modalLines = std::move(lines);
    // The action stays "next" on the last level too, where only the label changes: _advance_level
    // makes its own check and moves on to the game-complete state.
    modal.primaryAction = "next";
    modal.primaryLabel = is_last ? gamedata::FINISH_LABEL : gamedata::NEXT_LEVEL_LABEL;
    modal.secondaryAction = "menu";
    modal.secondaryLabel = gamedata::BACK_TO_MENU;
    return modal;
}

engine::ModalRecord _capture_game_complete(const Args& args) {
    engine::ModalRecord modal;
    modal.modalKicker = gamedata::GAME_COMPLETE_DIALOG.name;
    modal.modalTitle = gamedata::GAME_COMPLETE_TITLE;
    modal.modalBody = gamedata::GAME_COMPLETE_BODY;
    if (!args.empty()) {
        // Any other first argument is ignored and the dialog keeps its default lines.
        if (const ArgValue::List* items = args.front().as_list()) modal.modalLines = texts_of(*items);
    }
    modal.primaryAction = "menu";
    modal.primaryLabel = gamedata::BACK_TO_MENU;
    return modal;
}

engine::ModalRecord _capture_checkup_complete() {
    const gamedata::LanguageManager lang;
    engine::ModalRecord modal;
    modal.modalKicker = gamedata::CHECKUP_DIALOG.name;
    modal.modalTitle = lang.get_text("checkup_thanks");
    modal.modalBody = lang.get_text("checkup_done");
    modal.primaryAction = "menu";
    modal.primaryLabel = gamedata::BACK_TO_MENU;
    return modal;
}

engine::ModalRecord _capture_license() {
    engine::ModalRecord modal;
    modal.modalKicker = gamedata::GUIDE_DIALOG.name;
    modal.modalTitle = gamedata::LanguageManager().get_text("license_title");
    modal.modalBody = gamedata::GUIDE_BODY;
    modal.primaryAction = "menu";
    modal.primaryLabel = gamedata::BACK_TO_MENU;
    return modal;
}

}  // namespace browser
