#include "browser/web_dom_overlay.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "content/constants.h"

namespace browser {

// ---------------------------------------------------------------------------
// JSON text

JsonValue JsonValue::array_of(const std::vector<std::string>& texts) {
    Array items;
    items.reserve(texts.size());
    for (const std::string& text : texts) items.emplace_back(text);
    return JsonValue(std::move(items));
}

JsonValue& JsonValue::add(std::string key, JsonValue value) {
    std::get<Object>(value_).emplace_back(std::move(key), std::move(value));
    return *this;
}

JsonValue& JsonValue::push(JsonValue value) {
    std::get<Array>(value_).push_back(std::move(value));
    return *this;
}

const JsonValue* JsonValue::find(std::string_view key) const {
    if (const auto* members = std::get_if<Object>(&value_)) {
        for (const Member& member : *members) {
            if (member.first == key) return &member.second;
        }
    }
    return nullptr;
}

namespace {

constexpr char HEX[] = "0123456789abcdef";

void append_unit(std::string& out, std::uint32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(unit >> shift) & 0xF];
}

void append_code_point(std::string& out, std::uint32_t cp) {
    if (cp < 0x10000) {
        append_unit(out, cp);
        return;
    }
    cp -= 0x10000;
    append_unit(out, 0xD800 + (cp >> 10));
    append_unit(out, 0xDC00 + (cp & 0x3FF));
}

constexpr std::uint32_t REPLACEMENT = 0xFFFD;

// Length and starting bits of a sequence led by byte c; 0 for a byte that
// cannot lead one (continuation bytes, C0/C1 overlong leads, F5..FF).
int sequence_length(unsigned char c, std::uint32_t& bits) {
    if (c >= 0xC2 && c <= 0xDF) {
        bits = c & 0x1Fu;
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        bits = c & 0x0Fu;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        bits = c & 0x07u;
        return 4;
    }
    return 0;
}

void write_value(std::string& out, const JsonValue& value);

struct ValueWriter {
    std::string& out;
    void operator()(std::nullptr_t) const { out += "null"; }
    void operator()(bool b) const { out += b ? "true" : "false"; }
    void operator()(long long i) const { out += std::to_string(i); }
    void operator()(double d) const { out += json_number_text(d); }
    void operator()(const std::string& s) const { append_json_string(out, s); }
    void operator()(const JsonValue::Array& items) const {
        out += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) out += ", ";
            write_value(out, items[i]);
        }
        out += ']';
    }
    void operator()(const JsonValue::Object& members) const {
        out += '{';
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i > 0) out += ", ";
            append_json_string(out, members[i].first);
            out += ": ";
            write_value(out, members[i].second);
        }
        out += '}';
    }
};

void write_value(std::string& out, const JsonValue& value) { std::visit(ValueWriter{out}, value.storage()); }

}  // namespace

void append_json_string(std::string& out, std::string_view utf8) {
    out += '"';
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        append_unit(out, c);
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        std::uint32_t cp = 0;
        const int length = sequence_length(c, cp);
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= n;
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
            } else {
                cp = (cp << 6) | (next & 0x3Fu);
            }
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not text.
        if (valid && length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (valid && length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) valid = false;
        if (!valid) {
            append_unit(out, REPLACEMENT);
            ++i;
            continue;
        }
        append_code_point(out, cp);
        i += static_cast<std::size_t>(length);
    }
    out += '"';
}

std::string json_number_text(double value) {
    if (!std::isfinite(value)) return "null";  // JSON has no spelling for these
    // The fewest significant digits that read back as the same double.
    char sci[40];
    for (int precision = 0; precision <= 17; ++precision) {
        std::snprintf(sci, sizeof sci, "%.*e", precision, value);
        if (std::strtod(sci, nullptr) == value) break;
    }
    // sci is [-]d[.ddd]e(+|-)xx
    std::string_view text(sci);
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t e = text.find('e');
    std::string digits;
    for (char ch : text.substr(0, e)) {
        if (ch != '.') digits += ch;
    }
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent < -4 || exponent >= 16) {
        out += digits.front();
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += text.substr(e);  // printf's e+XX / e-XX, at least two digits
    } else if (exponent < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0') + ".0";
        } else {
            out += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    return out;
}

std::string to_json_text(const JsonValue& value) {
    std::string out;
    write_value(out, value);
    return out;
}

// ---------------------------------------------------------------------------
// Captured arguments

ArgValue ArgValue::list_of(const std::vector<std::string>& texts) {
    List items;
    items.reserve(texts.size());
    for (const std::string& text : texts) items.emplace_back(text);
    return ArgValue(std::move(items));
}

std::string _safe_text(const ArgValue& value) {
    if (value.is_absent()) return {};
    if (const std::string* s = value.as_string()) return *s;
    if (const long long* i = value.as_int()) return std::to_string(*i);
    if (const bool* b = value.as_bool()) return *b ? "true" : "false";
    std::string out = "[";
    const ArgValue::List& items = *value.as_list();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        out += _safe_text(items[i]);
    }
    return out + "]";
}

// ---------------------------------------------------------------------------
// States, modals, lookups

const OverlayStateNames& OVERLAY_STATES() {
    static const OverlayStateNames names = [] {
        auto name = [](std::string_view key, std::string_view fallback) {
            return std::string(content::game_state(key).value_or(fallback));
        };
        return OverlayStateNames{name("MENU", "menu"), name("LEVEL_COMPLETE", "level_complete"),
                                 name("GAME_COMPLETE", "game_complete"), name("GAME_OVER", "game_over"),
                                 name("LICENSE", "license")};
    }();
    return names;
}

bool is_overlay_state(std::string_view state) {
    const OverlayStateNames& s = OVERLAY_STATES();
    return state == s.MENU_STATE || state == s.LEVEL_COMPLETE_STATE || state == s.GAME_COMPLETE_STATE ||
           state == s.GAME_OVER_STATE || state == s.LICENSE_STATE;
}

void _noop() {}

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
                if (const bool* flag = args[1].as_bool()) is_last = *flag;
            }
        } else if (const bool* flag = first.as_bool()) {
            is_last = *flag;
            if (args.size() >= 3) lines.push_back(_safe_text(args[1]) + " / " + _safe_text(args[2]));
        } else {
            lines = texts_of(args);
        }
    }
    engine::ModalRecord modal;
    modal.modalKicker = "ROUND CLEAR";
    modal.modalTitle = is_last ? "마지막 단계를 마쳤습니다" : "단계를 마쳤습니다";
    modal.modalBody = is_last ? "버튼이나 스페이스바로 마무리 화면으로 넘어갑니다."
                              : "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.";
    modal.modalLines = std::move(lines);
    modal.primaryAction = "next";
    modal.primaryLabel = is_last ? "마무리 보기" : "다음 단계";
    modal.secondaryAction = "menu";
    modal.secondaryLabel = "메인으로";
    return modal;
}

engine::ModalRecord _capture_game_complete(const Args& args) {
    engine::ModalRecord modal;
    modal.modalKicker = "COMPLETE";
    modal.modalTitle = "모든 단계를 마쳤습니다";
    modal.modalBody = "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.";
    if (!args.empty()) {
        if (const ArgValue::List* items = args.front().as_list()) modal.modalLines = texts_of(*items);
    }
    modal.primaryAction = "menu";
    modal.primaryLabel = "메인으로";
    return modal;
}

engine::ModalRecord _capture_license() {
    engine::ModalRecord modal;
    modal.modalKicker = "GUIDE";
    modal.modalTitle = "게임 안내";
    modal.modalBody = "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다.";
    modal.primaryAction = "menu";
    modal.primaryLabel = "메인으로";
    return modal;
}

std::string _lang_text(const engine::ChoiceGame* game, std::string_view key, std::string_view fallback) {
    const std::string otherwise(fallback.empty() ? key : fallback);
    if (!game) return otherwise;
    try {
        return game->language_manager.get_text(key);
    } catch (...) {
        return otherwise;
    }
}

bool _safe_is_last(const engine::ChoiceGame* game) {
    if (!game || !game->level_manager) return false;
    try {
        return game->level_manager->is_last_level();
    } catch (...) {
        return false;
    }
}

namespace {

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
    for (const engine::StyleEntry& entry : block.style) out.add(entry.first, style_value(entry.second));
    return out;
}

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
    const engine::HudRecord hud = capture.hud.value_or(engine::HudRecord{});

    JsonValue blocks = JsonValue::array();
    if (active) {
        try {
            for (const engine::WebContentBlock& block : game._build_web_content_blocks()) blocks.push(block_json(block));
        } catch (...) {
            blocks = JsonValue::array();
        }
    }

    const bool menu_visible = state == OVERLAY_STATES().MENU_STATE;
    const bool modal_visible = modal.has_value();
    const engine::ModalRecord none;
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
    return payload;
}

// ---------------------------------------------------------------------------
// Bridge

namespace {

// How a page number reads as text; none of them is an action name.
std::string number_text(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    std::string text = json_number_text(d);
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

bool BrowserOverlayBridge::sync(const JsonValue& payload) {
    const std::shared_ptr<PageObject> page = find_page();
    if (!page) return false;
    std::string text = to_json_text(payload);
    if (text == _cache) return true;
    _cache = std::move(text);
    try {
        page->setState(_cache);
    } catch (...) {
        // Kept in _cache all the same: this payload is not offered again.
    }
    return true;
}

// ---------------------------------------------------------------------------
// Page actions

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

void _open_guide(engine::ChoiceGame& game) { game.state = content::GAME_STATES.LICENSE; }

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
    const std::string& state = game.state;
    // "menu" also leaves a running question: the page's heads-up bar offers it
    // so that nobody has to use the browser's back button, which leaves the site.
    const bool in_level = state == content::GAME_STATES.PLAYING || state == content::GAME_STATES.FEEDBACK;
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
    } else {
        return false;
    }
    // The second click of a double click on the page's button lands on the
    // new screen's canvas; the game ignores it like one of its own.
    game._note_screen_change();
    if (const std::optional<bool> visible = bridge.focus()) game.focus_ring_visible = *visible;
    return true;
}

// ---------------------------------------------------------------------------
// Per-game heads-up captures

namespace {

std::string info_value(const LevelInfoRecord& info, std::string_view name) {
    const auto it = info.find(name);
    if (it == info.end()) return name == "level" ? std::string() : std::string("0");
    return _safe_text(it->second);
}

std::string value_line(const engine::ChoiceGame* game, std::string_view key, std::string_view fallback,
                       const LevelInfoRecord& info, std::string_view name) {
    return _lang_text(game, key, fallback) + " " + info_value(info, name);
}

std::string pair_line(const engine::ChoiceGame* game, std::string_view key, std::string_view fallback,
                      const LevelInfoRecord& info, std::string_view first, std::string_view second) {
    return _lang_text(game, key, fallback) + " " + info_value(info, first) + " / " + info_value(info, second);
}

std::optional<engine::HudRecord> _capture_novari_7(const engine::ChoiceGame* game, const LevelInfoRecord& info,
                                                   const Args& extra) {
    if (extra.size() > 1) return std::nullopt;
    bool preview = false;
    if (!extra.empty()) {
        const bool* flag = extra.front().as_bool();
        if (!flag) return std::nullopt;
        preview = *flag;
    }
    return engine::HudRecord{
        {value_line(game, "level", "단계", info, "level"),
         pair_line(game, "pairs_found", "짝", info, "pairs_found", "total_pairs")},
        preview ? _lang_text(game, "remember", "카드를 먼저 기억하세요")
                : _lang_text(game, "controls_hint", "같은 그림을 찾으세요"),
        {value_line(game, "moves", "시도", info, "moves"), value_line(game, "hint", "힌트", info, "hints")}};
}

std::optional<engine::HudRecord> _capture_novari_8(const engine::ChoiceGame* game, const LevelInfoRecord& info,
                                                   const Args& extra) {
    if (extra.size() != 1 || !extra.front().as_string()) return std::nullopt;
    return engine::HudRecord{
        {value_line(game, "level", "단계", info, "level"),
         pair_line(game, "question", "문제", info, "question", "total_questions")},
        _lang_text(game, *extra.front().as_string(), "같은 모양을 찾아 주세요"),
        {value_line(game, "score", "점수", info, "score")}};
}

std::optional<engine::HudRecord> _capture_novari_9(const engine::ChoiceGame* game, const LevelInfoRecord& info,
                                                   const Args& extra) {
    if (!extra.empty()) return std::nullopt;
    return engine::HudRecord{
        {value_line(game, "level", "단계", info, "level"), pair_line(game, "found", "찾음", info, "found", "total")},
        _lang_text(game, "controls_hint", "목표 도형을 찾아 눌러 주세요"),
        {value_line(game, "hint", "힌트", info, "hints")}};
}

std::optional<engine::HudRecord> _capture_novari_10(const engine::ChoiceGame* game, const LevelInfoRecord& info,
                                                    const Args& extra) {
    if (!extra.empty()) return std::nullopt;
    return engine::HudRecord{
        {value_line(game, "level", "단계", info, "level"),
         pair_line(game, "stars", "별", info, "stars_collected", "total_stars")},
        _lang_text(game, "controls_hint", "길을 따라 목표까지 이동하세요"),
        {_lang_text(game, "press_r", "R 키로 다시 시작")}};
}

}  // namespace

const std::map<std::string, GameInfoCapture, std::less<>>& GAME_INFO_CAPTURES() {
    static const std::map<std::string, GameInfoCapture, std::less<>> table{
        {"novari_7", _capture_novari_7},
        {"novari_8", _capture_novari_8},
        {"novari_9", _capture_novari_9},
        {"novari_10", _capture_novari_10},
    };
    return table;
}

std::optional<engine::HudRecord> _capture_game_info(std::string_view bundle, const engine::ChoiceGame* game,
                                                    const std::optional<LevelInfoRecord>& level_info,
                                                    const Args& extra) {
    const auto& table = GAME_INFO_CAPTURES();
    const auto entry = table.find(bundle);
    if (entry == table.end() || !level_info) return std::nullopt;
    try {
        return entry->second(game, *level_info, extra);
    } catch (...) {
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------
// Installation

namespace {

// What one installed overlay keeps for the whole run.
struct Installation {
    Installation(std::shared_ptr<PageUi> page, std::string bundle_id)
        : bridge(std::move(page)), bundle(std::move(bundle_id)) {}
    BrowserOverlayBridge bridge;
    std::string bundle;
    std::function<void()> own_update;
    std::function<void()> own_draw;
    // No page took the last drawn frame's payload. A game at rest draws no
    // frames, so the loop keeps running until a page turns up, which then
    // gets the payload at once rather than at the next change.
    bool waiting_for_page = false;
};

void install_handlers(engine::ChoiceGame& game) {
    content::UIRenderer* renderer = game.ui_renderer.get();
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
        renderer->draw_level_complete = [g](const content::Lines& summary_lines, bool is_last_level) {
            g->_velt_overlay_capture.modal = _capture_level_complete({ArgValue::list_of(summary_lines), is_last_level});
        };
    }
    if (renderer->draw_game_complete) {
        renderer->draw_game_complete = [g](const content::Lines& summary_lines) {
            g->_velt_overlay_capture.modal = _capture_game_complete({ArgValue::list_of(summary_lines)});
        };
    }
    if (renderer->draw_top_bar) {
        renderer->draw_top_bar = [g](const content::Lines& left_lines, const std::optional<std::string>& center_line,
                                     const std::optional<content::Lines>& right_lines) {
            g->_velt_overlay_capture.hud = engine::HudRecord{left_lines, center_line.value_or(std::string()),
                                                             right_lines.value_or(content::Lines{})};
        };
    }
    // This renderer draws no game-info box, so no per-game capture is installed.
}

}  // namespace

engine::ChoiceGame& apply_web_dom_overlay(engine::ChoiceGame& game, std::string_view bundle) {
    if (!content::IS_WEB_PLATFORM) return game;
    return apply_web_dom_overlay(game, bundle, browser_page_ui());
}

engine::ChoiceGame& apply_web_dom_overlay(engine::ChoiceGame& game, std::string_view bundle,
                                          std::shared_ptr<PageUi> page) {
    if (!game.web) return game;
    auto installation = std::make_shared<Installation>(std::move(page), std::string(bundle));
    game._velt_overlay_capture = engine::OverlayCapture{};
    install_handlers(game);

    installation->own_update = std::move(game.frame_update);
    installation->own_draw = std::move(game.frame_draw);
    engine::ChoiceGame* g = &game;
    game.frame_update = [g, installation] {
        if (installation->waiting_for_page) {
            // Polled every frame until the page object is there.
            if (installation->bridge.has_page()) {
                g->_redraw_next_frame();
            } else {
                g->_stay_awake();
            }
        }
        const std::optional<std::string> action = installation->bridge.consume_action();
        _handle_action(*g, action, installation->bridge);
        if (installation->own_update) installation->own_update();
    };
    game.frame_draw = [g, installation] {
        g->_velt_overlay_capture = engine::OverlayCapture{};
        try {
            g->_reset_web_content_blocks();
        } catch (...) {
            // The game's own draw clears them as well.
        }
        if (installation->own_draw) installation->own_draw();
        installation->waiting_for_page = !installation->bridge.sync(_build_payload(*g));
    };
    return game;
}

}  // namespace browser
