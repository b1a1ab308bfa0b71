#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "formats/json_value.h"

// The link to the host page's bridge object (window.__veltGameUi): the canvas
// gets the focus back, the page's button presses come in as named actions,
// and the state record goes out whenever its text changes.
namespace browser {

// An answer of the page's consumeAction(): undefined/null, a boolean, a
// number, or a text (other objects arrive as their text form).
using PageAnswer = std::variant<std::monostate, bool, double, std::string>;

// The page's bridge object as found by one look-up. A failing call throws.
class PageObject {
public:
    virtual ~PageObject() = default;
    // The page answers whether the player was last using the keyboard, so the
    // canvas's focus ring shows as :focus-visible would.
    virtual PageAnswer focusCanvas() = 0;
    virtual PageAnswer consumeAction() = 0;
    virtual void setState(const std::string& text) = 0;
};

// Finds the page's bridge object (window.__veltGameUi) afresh on every call;
// nothing when the page has none.
class PageUi {
public:
    virtual ~PageUi() = default;
    virtual std::shared_ptr<PageObject> lookup() = 0;
};

// The real page in the browser build; elsewhere a page that never has an
// object (browser_host_web.cpp, browser_host_native.cpp).
std::shared_ptr<PageUi> browser_page_ui();

// The action name an answer stands for: nothing for undefined, null, "",
// false and 0; a text itself; anything else its text form.
std::optional<std::string> page_action_of(const PageAnswer& answer);

class BrowserOverlayBridge {
public:
    explicit BrowserOverlayBridge(std::shared_ptr<PageUi> page = browser_page_ui());

    // The last payload text handed to the page; empty until the first.
    std::string _cache;

    // Whether the page has its bridge object now.
    bool has_page() const;
    // Gives the canvas the focus; true or false when the page tells whether
    // the focus should be visible (keyboard use), nothing otherwise.
    std::optional<bool> focus();
    std::optional<std::string> consume_action();
    // Hands the payload over when its text differs from the last one.
    // False when there was no page to hand it to (nothing was encoded).
    bool sync(const formats::JsonValue& payload);

private:
    std::shared_ptr<PageObject> find_page() const;
    std::shared_ptr<PageUi> page_;
};

}  // namespace browser
