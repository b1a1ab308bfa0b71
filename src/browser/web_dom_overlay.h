#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/choice_engine.h"
#include "engine/overlay_capture.h"

// The browser build's link to the host page: the renderer's screens are
// recorded instead of drawn, a JSON state record goes to the page whenever it
// changes, and the page's button presses come back as named actions.
namespace browser {

// ---------------------------------------------------------------------------
// JSON text

// A small JSON value; records keep the order in which members were added.
class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : value_(b) {}
    JsonValue(int i) : value_(static_cast<long long>(i)) {}
    JsonValue(long long i) : value_(i) {}
    JsonValue(double d) : value_(d) {}
    JsonValue(std::string s) : value_(std::move(s)) {}
    JsonValue(std::string_view s) : value_(std::string(s)) {}
    JsonValue(const char* s) : value_(std::string(s)) {}
    JsonValue(Array a) : value_(std::move(a)) {}
    JsonValue(Object o) : value_(std::move(o)) {}

    static JsonValue array() { return JsonValue(Array{}); }
    static JsonValue object() { return JsonValue(Object{}); }
    static JsonValue array_of(const std::vector<std::string>& texts);

    // Appends a member to a record (the value must be one).
    JsonValue& add(std::string key, JsonValue value);
    // Appends an item to a list (the value must be one).
    JsonValue& push(JsonValue value);

    // The member under key, or nullptr (records only).
    const JsonValue* find(std::string_view key) const;

    using Storage = std::variant<std::nullptr_t, bool, long long, double, std::string, Array, Object>;
    const Storage& storage() const { return value_; }

    friend bool operator==(const JsonValue&, const JsonValue&) = default;

private:
    Storage value_{nullptr};
};

// One line of ASCII: ", " between items and members, ": " after keys, every
// character from U+007F up (and controls) as \uXXXX of its UTF-16 units.
std::string to_json_text(const JsonValue& value);
// A text as a JSON string, quotes included; invalid UTF-8 bytes become \ufffd.
void append_json_string(std::string& out, std::string_view utf8);
// The shortest decimal that reads back as the same double; whole values keep ".0".
std::string json_number_text(double value);

// ---------------------------------------------------------------------------
// Captured drawing-call arguments

// A loosely typed argument of a drawing call as the captures see it.
class ArgValue {
public:
    using List = std::vector<ArgValue>;

    ArgValue() = default;
    ArgValue(bool b) : value_(b) {}
    ArgValue(int i) : value_(static_cast<long long>(i)) {}
    ArgValue(long long i) : value_(i) {}
    ArgValue(std::string s) : value_(std::move(s)) {}
    ArgValue(const char* s) : value_(std::string(s)) {}
    ArgValue(List l) : value_(std::move(l)) {}
    static ArgValue list_of(const std::vector<std::string>& texts);

    bool is_absent() const { return std::holds_alternative<std::monostate>(value_); }
    const bool* as_bool() const { return std::get_if<bool>(&value_); }
    const long long* as_int() const { return std::get_if<long long>(&value_); }
    const std::string* as_string() const { return std::get_if<std::string>(&value_); }
    const List* as_list() const { return std::get_if<List>(&value_); }

    friend bool operator==(const ArgValue&, const ArgValue&) = default;

private:
    std::variant<std::monostate, bool, long long, std::string, List> value_;
};
using Args = std::vector<ArgValue>;

// Empty for an absent value; a text unchanged, an integer in decimal,
// true/false, a list as "[a, b]".
std::string _safe_text(const ArgValue& value);

// ---------------------------------------------------------------------------
// Overlay states, modals and small lookups

// The five states in which the page shows the menu or a dialog; every other
// state is an active state (HUD, answer texts and the toast are shown).
struct OverlayStateNames {
    std::string MENU_STATE;
    std::string LEVEL_COMPLETE_STATE;
    std::string GAME_COMPLETE_STATE;
    std::string GAME_OVER_STATE;
    std::string LICENSE_STATE;
};
const OverlayStateNames& OVERLAY_STATES();
bool is_overlay_state(std::string_view state);

void _noop();

// The level-complete dialog for the arguments of the drawing call:
// (), (list[, flag]), (flag[, a, b]) or (text, text, ...).
engine::ModalRecord _capture_level_complete(const Args& args);
// The game-complete dialog; its lines when the first argument is a list.
engine::ModalRecord _capture_game_complete(const Args& args);
// The guide dialog.
engine::ModalRecord _capture_license();

// get_text(key) of the game's text lookup; without a game (no lookup) or when
// the lookup fails, the default, or the key when the default is empty.
std::string _lang_text(const engine::ChoiceGame* game, std::string_view key, std::string_view fallback = {});
// is_last_level() of the game's level manager; false without one or on failure.
bool _safe_is_last(const engine::ChoiceGame* game);

// The 17-member state record of the game's current frame.
JsonValue _build_payload(const engine::ChoiceGame& game);

// ---------------------------------------------------------------------------
// The page seam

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

// The real page in the browser build; elsewhere a page that never has an object.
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
    bool sync(const JsonValue& payload);

private:
    std::shared_ptr<PageObject> find_page() const;
    std::shared_ptr<PageUi> page_;
};

// ---------------------------------------------------------------------------
// Installation and page actions

// Installs the overlay when this is the browser build and the game runs as
// one; returns the game.
engine::ChoiceGame& apply_web_dom_overlay(engine::ChoiceGame& game, std::string_view bundle);
// The same with the page given; installs whenever game.web is true.
engine::ChoiceGame& apply_web_dom_overlay(engine::ChoiceGame& game, std::string_view bundle,
                                          std::shared_ptr<PageUi> page);

// Carries out one page action; true when it applied (the canvas then gets the focus back).
bool _handle_action(engine::ChoiceGame& game, const std::optional<std::string>& action,
                    BrowserOverlayBridge& bridge);
void _reset_start_fields(engine::ChoiceGame& game);
void _go_menu(engine::ChoiceGame& game);
void _open_guide(engine::ChoiceGame& game);
void _advance_level(engine::ChoiceGame& game);
void _restart_current(engine::ChoiceGame& game);

// Per-game heads-up lines for renderers that draw a game-info box (other games
// of the family). The level info is read by name; missing "level" reads as "",
// other missing values as 0.
using LevelInfoRecord = std::map<std::string, ArgValue, std::less<>>;
using GameInfoCapture =
    std::function<std::optional<engine::HudRecord>(const engine::ChoiceGame*, const LevelInfoRecord&, const Args&)>;
const std::map<std::string, GameInfoCapture, std::less<>>& GAME_INFO_CAPTURES();

std::optional<engine::HudRecord> _capture_game_info(std::string_view bundle, const engine::ChoiceGame* game,
                                                    const std::optional<LevelInfoRecord>& level_info,
                                                    const Args& extra = {});

}  // namespace browser
