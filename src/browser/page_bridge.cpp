/*
 * Each use of the page goes through find_page(), which looks the object up anew and turns a
 * throwing look-up into no page. What the page's own calls throw is caught here too, so callers
 * see a missing answer rather than an exception. The one thing remembered between calls is _cache,
 * the text last offered to setState, which sync() compares with the new one.
 */
#include "browser/page_bridge.h"

#include <cmath>
#include <utility>

namespace browser {

namespace {

// How a page number reads as text; none of them is an action name.
std::string number_text(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    std::string text = formats::json_number_text(d);
    // 3.0 becomes "3" and 2.5 stays "2.5"; the size test keeps a bare ".0" from shrinking to an
    // empty text.
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    return text;
}

}  // namespace

std::optional<std::string> page_action_of(const PageAnswer& answer) {
    if (const bool* b = std::get_if<bool>(&answer)) {
        if (!*b) return std::nullopt;
        return std::string("true");
    }
    if (const double* d = std::get_if<double>(&answer)) {
        // -0.0 equals 0.0, so it gives nothing as well; NaN equals no number and goes on as the
        // text "NaN".
        if (*d == 0.0) return std::nullopt;
        return number_text(*d);
    }
    if (const std::string* s = std::get_if<std::string>(&answer)) {
        if (s->empty()) return std::nullopt;
        return *s;
    }
    return std::nullopt;
}

BrowserOverlayBridge::BrowserOverlayBridge(std::shared_ptr<PageUi> page) : page_(std::move(page)) {}

std::shared_ptr<PageObject> BrowserOverlayBridge::find_page() const {
    if (!page_) return nullptr;
    try {
        return page_->lookup();
    } catch (...) {
        return nullptr;
    }
}

bool BrowserOverlayBridge::has_page() const { return find_page() != nullptr; }

std::optional<bool> BrowserOverlayBridge::focus() {
    const std::shared_ptr<PageObject> page = find_page();
    if (!page) return std::nullopt;
    try {
        const PageAnswer answer = page->focusCanvas();
        if (const bool* visible = std::get_if<bool>(&answer)) return *visible;
    } catch (...) {
        // The page keeps its focus; the game goes on.
    }
    return std::nullopt;
}

std::optional<std::string> BrowserOverlayBridge::consume_action() {
    const std::shared_ptr<PageObject> page = find_page();
    if (!page) return std::nullopt;
    try {
        return page_action_of(page->consumeAction());
    } catch (...) {
        return std::nullopt;
    }
}

bool BrowserOverlayBridge::sync(const formats::JsonValue& payload) {
    const std::shared_ptr<PageObject> page = find_page();
    if (!page) return false;
    // Encoded only once a page is found, so a false result leaves _cache untouched and the same
    // payload can still be delivered later.
    std::string text = formats::to_json_text(payload);
    if (text == _cache) return true;
    _cache = std::move(text);
    try {
        page->setState(_cache);
    } catch (...) {
        // Kept in _cache all the same: this payload is not offered again.
    }
    return true;
}

}  // namespace browser
