#include <emscripten.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "browser/page_bridge.h"
#include "browser/page_object_web.h"

// The page's bridge object window.__veltGameUi, looked up afresh by every
// call; a missing object or a throwing call counts as nothing. (No // comments
// inside EM_JS bodies: they are joined into one line.)

EM_JS(int, ondari_page_present, (), {
    try {
        var ui = (typeof window !== 'undefined') ? window.__veltGameUi : undefined;
        return (ui === undefined || ui === null) ? 0 : 1;
    } catch (e) {
        return 0;
    }
});

/* 1 or 0 when the page answers true or false (the focus is to be visible
   or not), -1 for any other answer, no page or a failing call. */
EM_JS(int, ondari_page_focus_canvas, (), {
    try {
        var ui = (typeof window !== 'undefined') ? window.__veltGameUi : undefined;
        if (ui === undefined || ui === null) return -1;
        var answer = ui.focusCanvas();
        return answer === true ? 1 : (answer === false ? 0 : -1);
    } catch (e) {
        return -1;
    }
});

/* The waiting action as UTF-8 in out, with its byte count; -1 for none
   (undefined, null, '', false, 0, a failing call or an unprintable value).
   Long answers are cut short: no action name is that long. */
EM_JS(int, ondari_page_consume_action, (char* out, int out_size), {
    var ui;
    try {
        ui = (typeof window !== 'undefined') ? window.__veltGameUi : undefined;
    } catch (e) {
        return -1;
    }
    if (ui === undefined || ui === null) return -1;
    var answer;
    try {
        answer = ui.consumeAction();
    } catch (e) {
        return -1;
    }
    if (answer === undefined || answer === null || answer === "" || answer === false) return -1;
    if (typeof answer === 'number' && answer === 0) return -1;
    var text;
    if (typeof answer === 'string') {
        text = answer;
    } else {
        try {
            text = String(answer);
        } catch (e) {
            return -1;
        }
    }
    if (typeof text !== 'string') return -1;
    if (text.length > 64) text = text.slice(0, 64);
    return stringToUTF8(text, out, out_size);
});

EM_JS(void, ondari_page_set_state, (const char* text), {
    try {
        var ui = (typeof window !== 'undefined') ? window.__veltGameUi : undefined;
        if (ui !== undefined && ui !== null) ui.setState(UTF8ToString(text));
    } catch (e) {
    }
});

namespace browser {

namespace {

// An action that the page had waiting while the frame loop rested, taken
// from it by the loop's timer: the next frame's consumeAction() gets it first.
std::optional<std::string> action_taken_at_rest;

// The page's consumeAction() answer as text; nothing when it has none.
std::optional<std::string> ask_page_for_action() {
    std::array<char, 256> text{};
    const int length = ondari_page_consume_action(text.data(), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    return std::string(text.data(), static_cast<std::size_t>(length));
}

class Page : public PageObject {
public:
    PageAnswer focusCanvas() override {
        const int visible = ondari_page_focus_canvas();
        if (visible < 0) return std::monostate{};
        return visible == 1;
    }
    PageAnswer consumeAction() override {
        std::optional<std::string> action = std::exchange(action_taken_at_rest, std::nullopt);
        if (!action) action = ask_page_for_action();
        if (!action) return std::monostate{};
        return *action;
    }
    void setState(const std::string& text) override { ondari_page_set_state(text.c_str()); }
};

class BrowserPage : public PageUi {
public:
    std::shared_ptr<PageObject> lookup() override { return ondari_page_present() ? page_ : nullptr; }

private:
    std::shared_ptr<PageObject> page_ = std::make_shared<Page>();
};

}  // namespace

std::shared_ptr<PageUi> browser_page_ui() { return std::make_shared<BrowserPage>(); }

namespace host {

bool take_page_action_for_next_frame() {
    if (!action_taken_at_rest) action_taken_at_rest = ask_page_for_action();
    return action_taken_at_rest.has_value();
}

}  // namespace host

}  // namespace browser
