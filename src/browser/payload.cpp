/*
 * Turns what the last drawn frame left behind into the page's state record. The draw handlers put
 * a dialog, a heads-up bar and a message into the game's overlay capture; this code reads them and
 * adds the answer blocks. It must therefore run after the game's own draw and before the capture
 * is cleared for the next frame. The bridge compares records as text, so equal states should give
 * equal members in equal order.
 */
#include "browser/payload.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "browser/modals.h"
#include "browser/overlay_states.h"
#include "engine/choice_engine.h"

namespace browser {

using formats::JsonValue;

namespace {

// The type that _css_color returns, not the type passed in, decides the JSON type; an alternative
// not tested here becomes a default JsonValue.
JsonValue style_value(const engine::StyleValue& value) {
    const engine::StyleValue css = engine::_css_color(value);
    if (const auto* i = std::get_if<long long>(&css)) return JsonValue(*i);
    if (const auto* d = std::get_if<double>(&css)) return JsonValue(*d);
    if (const auto* s = std::get_if<std::string>(&css)) return JsonValue(*s);
    return JsonValue();
}

JsonValue block_json(const engine::WebContentBlock& block) {
    JsonValue out = JsonValue::object();
    out.add("x", block.x).add("y", block.y).add("w", block.w).add("h", block.h).add("text", block.text);
    // Style entries sit beside x, y, w, h and text in the same object, so a style key must not
    // reuse one of those names.
    for (const engine::StyleEntry& entry : block.style) out.add(entry.first, style_value(entry.second));
    return out;
}

// The dialog a state shows when its drawing captured none.
std::optional<engine::ModalRecord> default_modal(std::string_view state) {
    const OverlayStateNames& s = OVERLAY_STATES();
    if (state == s.LICENSE_STATE) return _capture_license();
    if (state == s.GAME_COMPLETE_STATE) return _capture_game_complete({});
    if (state == s.LEVEL_COMPLETE_STATE) return _capture_level_complete({});
    return std::nullopt;
}

}  // namespace

JsonValue _build_payload(const engine::ChoiceGame& game) {
    const engine::OverlayCapture& capture = game._velt_overlay_capture;
    const std::string& state = game.state;
    const bool active = !is_overlay_state(state);
    const std::optional<engine::ModalRecord> modal = capture.modal ? capture.modal : default_modal(state);
    // Without a captured bar its lines are empty. A captured one is sent even when hudVisible is
    // false, unlike the message, which is blanked in overlay states.
    const engine::HudRecord hud = capture.hud.value_or(engine::HudRecord{});

    JsonValue blocks = JsonValue::array();
    if (active) {
        try {
            for (const engine::WebContentBlock& block : game._build_web_content_blocks()) blocks.push(block_json(block));
        } catch (...) {
            // A failure partway drops the blocks gathered so far, and the rest of the record still
            // goes out.
            blocks = JsonValue::array();
        }
    }

    const bool menu_visible = state == OVERLAY_STATES().MENU_STATE;
    const bool modal_visible = modal.has_value();
    const engine::ModalRecord none;
    // Refers to modal or none without a copy, so both must outlive the building of the record.
    const engine::ModalRecord& m = modal ? *modal : none;

    JsonValue payload = JsonValue::object();
    payload.add("menuVisible", menu_visible)
        .add("hudVisible", active)
        .add("modalVisible", modal_visible)
        .add("blockPointer", menu_visible || modal_visible)
        .add("leftLines", JsonValue::array_of(hud.left_lines))
        .add("rightLines", JsonValue::array_of(hud.right_lines))
        .add("centerLine", hud.center_line)
        .add("contentBlocks", std::move(blocks))
        .add("toastText", active ? capture.toast : std::string())
        .add("modalKicker", m.modalKicker)
        .add("modalTitle", m.modalTitle)
        .add("modalBody", m.modalBody)
        .add("modalLines", JsonValue::array_of(m.modalLines))
        .add("primaryAction", m.primaryAction)
        .add("primaryLabel", m.primaryLabel)
        .add("secondaryAction", m.secondaryAction)
        .add("secondaryLabel", m.secondaryLabel);
    // The menu names the resident who plays, and offers their unfinished
    // game; a guest's record stays as it always was.
    if (menu_visible && game.residents.current()) {
        // continueLevel falls back to 0 and checkupLine to empty text, so all four members are
        // there for any chosen resident.
        payload.add("player", game.residents.current()->name)
            .add("continueLevel", static_cast<long long>(game.residents.continue_level().value_or(0)))
            .add("checkup", game._checkup_offered())
            .add("checkupLine", game._checkup_offered() ? game._last_checkup_line() : std::string());
    }
    return payload;
}

}  // namespace browser
