#include "browser/web_dom_overlay.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "browser/browser_host.h"
#include "browser/capture_args.h"
#include "browser/modals.h"
#include "browser/page_actions.h"
#include "browser/page_texts.h"
#include "browser/payload.h"
#include "platform/system.h"
#include "screens/ui_renderer.h"

namespace browser {

void _noop() {}

namespace {

// What one installed overlay keeps for the whole run.
struct Installation {
    Installation(std::shared_ptr<PageUi> page, std::string bundle_id)
        : bridge(std::move(page)), bundle(std::move(bundle_id)) {}
    // Lives as long as the installation because it holds the last text sent; a bridge made anew
    // each frame would send every payload again.
    BrowserOverlayBridge bridge;
    std::string bundle;
    // The game's callbacks as they stood at installation. Either may be empty, so each is tested
    // before it is called.
    std::function<void()> own_update;
    std::function<void()> own_draw;
    // No page took the last drawn frame's payload. A game at rest draws no
    // frames, so the loop keeps running until a page turns up, which then
    // gets the payload at once rather than at the next change.
    bool waiting_for_page = false;
};

void install_handlers(engine::ChoiceGame& game) {
    screens::UIRenderer* renderer = game.ui_renderer.get();
    if (!renderer) return;
    engine::ChoiceGame* g = &game;
    // Each handler writes into the record the game holds at the time of the call.
    if (renderer->draw_menu) renderer->draw_menu = [] { _noop(); };
    if (renderer->draw_license) {
        renderer->draw_license = [g](int) { g->_velt_overlay_capture.modal = _capture_license(); };
    }
    if (renderer->draw_feedback) {
        renderer->draw_feedback = [g](const std::string& text, gfx::Color) { g->_velt_overlay_capture.toast = text; };
    }
    if (renderer->draw_level_complete) {
        renderer->draw_level_complete = [g](const screens::Lines& summary_lines, bool is_last_level) {
            g->_velt_overlay_capture.modal = _capture_level_complete({ArgValue::list_of(summary_lines), is_last_level});
        };
    }
    if (renderer->draw_game_complete) {
        renderer->draw_game_complete = [g](const screens::Lines& summary_lines) {
            g->_velt_overlay_capture.modal = g->checkup_finished ? _capture_checkup_complete()
                                                                 : _capture_game_complete({ArgValue::list_of(summary_lines)});
        };
    }
    if (renderer->draw_top_bar) {
        renderer->draw_top_bar = [g](const screens::Lines& left_lines, const std::optional<std::string>& center_line,
                                     const std::optional<screens::Lines>& right_lines) {
            g->_velt_overlay_capture.hud = engine::HudRecord{left_lines, center_line.value_or(std::string()),
                                                             right_lines.value_or(screens::Lines{})};
        };
    }
    // This renderer draws no game-info box, so no per-game capture is installed.
}

}  // namespace

engine::ChoiceGame& apply_web_dom_overlay(engine::ChoiceGame& game, std::string_view bundle) {
    if (!platform::IS_WEB_PLATFORM) return game;
    host::publish_page_texts(formats::to_json_text(_build_page_texts(game)));
    return apply_web_dom_overlay(game, bundle, browser_page_ui());
}

// The callbacks installed here keep a plain pointer to the game, which must therefore outlive them
// and not be moved. A game without its web flag is left alone.
engine::ChoiceGame& apply_web_dom_overlay(engine::ChoiceGame& game, std::string_view bundle,
                                          std::shared_ptr<PageUi> page) {
    if (!game.web) return game;
    // Shared by both callbacks, so waiting_for_page, written after a draw, is the same flag the
    // next update reads.
    auto installation = std::make_shared<Installation>(std::move(page), std::string(bundle));
    game._velt_overlay_capture = engine::OverlayCapture{};
    install_handlers(game);

    // The old callbacks are moved out before the fields are overwritten; the new ones call them
    // from the installation.
    installation->own_update = std::move(game.frame_update);
    installation->own_draw = std::move(game.frame_draw);
    engine::ChoiceGame* g = &game;
    game.frame_update = [g, installation] {
        if (installation->waiting_for_page) {
            // Polled every frame until the page object is there.
            if (installation->bridge.has_page()) {
                // The redraw runs frame_draw again, and its sync delivers the payload that had no
                // taker.
                g->_redraw_next_frame();
            } else {
                g->_stay_awake();
            }
        }
        // Page actions come before the game's own update, so a state change is already in place
        // when that update runs in the same frame.
        const std::optional<std::string> action = installation->bridge.consume_action();
        _handle_action(*g, action, installation->bridge);
        if (installation->own_update) installation->own_update();
    };
    game.frame_draw = [g, installation] {
        // Starts each frame empty, so a modal or toast that is no longer drawn disappears from the
        // page instead of lingering from the frame before.
        g->_velt_overlay_capture = engine::OverlayCapture{};
        try {
            g->_reset_web_content_blocks();
        } catch (...) {
            // The game's own draw clears them as well.
        }
        // Has to sit between the reset and the payload: this call is what makes the renderer
        // handlers fill the capture.
        if (installation->own_draw) installation->own_draw();
        installation->waiting_for_page = !installation->bridge.sync(_build_payload(*g));
    };
    return game;
}

}  // namespace browser
