// A real headless game driven by any sequence of keys, pointer presses,
// window events, frames and page actions, in the desktop build's way and in
// the browser build's way (the page overlay installed on a fake page). After
// every step the state is one of the six; at the end every session that
// closed left exactly one intact row and none left more; every state record
// handed to the page is one line of ASCII JSON.
#include <SDL.h>
#include <stdlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "browser/page_actions.h"
#include "browser/web_dom_overlay.h"
#include "fuzz_support.h"
#include "game/game.h"
#include "gfx/keys.h"
#include "json_reader.h"

namespace {

namespace fs = std::filesystem;
namespace keys = gfx::keys;

constexpr std::array<std::string_view, 6> STATES = {"menu",         "playing",       "feedback",
                                                    "level_complete", "game_complete", "license"};

// The page's bridge object: hands out the queued answer once and checks
// every state record it is given.
struct FakePage : browser::PageObject, browser::PageUi {
    std::deque<browser::PageAnswer> answers;
    int records = 0;

    browser::PageAnswer focusCanvas() override { return std::monostate{}; }
    browser::PageAnswer consumeAction() override {
        if (answers.empty()) return std::monostate{};
        browser::PageAnswer next = answers.front();
        answers.pop_front();
        return next;
    }
    void setState(const std::string& text) override {
        records += 1;
        FUZZ_CHECK(fuzz::printable_ascii(text));
        const std::optional<fuzz::Json> record = fuzz::JsonReader::parse(text);
        FUZZ_CHECK(record.has_value());
        FUZZ_CHECK(std::holds_alternative<fuzz::Json::Object>(record->value));
    }
    std::shared_ptr<browser::PageObject> lookup() override { return self.lock(); }
    std::weak_ptr<FakePage> self;
};

// The clock that times pointer presses. It moves on 300 ms a step: a press
// right after one that changed the screen is ignored, the one after counts.
double now_ms = 0.0;

struct Harness {
    fs::path root;
    std::unique_ptr<game::Game> desktop;
    std::unique_ptr<game::Game> browser;
    std::shared_ptr<FakePage> page = std::make_shared<FakePage>();
    browser::BrowserOverlayBridge desktop_bridge{std::make_shared<FakePage>()};

    static std::unique_ptr<game::Game> make(const fs::path& log_dir, bool web) {
        engine::EngineOptions o;
        o.web = web;
        o.settings = gamedata::screen_settings_for(1440, 900);
        o.log_dir = log_dir;
        o.wall_clock = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)); };
        o.frame_clock = os::FrameClock([] { return 0.0; }, [](double) {});
        o.steady_clock = [] { return now_ms; };
        o.canvas_metrics = [] { return std::optional<platform::CanvasMetrics>(); };
        return std::make_unique<game::Game>(std::move(o), game::RandomSource(1));
    }

    Harness() {
        char templ[] = "/tmp/ondari_fuzz_game_XXXXXX";
        root = mkdtemp(templ);
        desktop = make(root / "desktop", false);
        browser = make(root / "browser", true);
        page->self = page;
        browser::apply_web_dom_overlay(*browser, "novari_53", page);
    }
};

Harness& harness() {
    static Harness* h = [] {
        auto* made = new Harness();
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(harness().root, ignored);
        });
        return made;
    }();
    return *h;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int key_of(fuzz::Input& in) {
    static constexpr int table[] = {keys::SPACE, keys::RETURN, keys::ESCAPE, keys::I,    keys::LEFT,
                                    keys::RIGHT, keys::UP,     keys::DOWN,   keys::KP_ENTER, 'x'};
    const std::uint8_t b = in.byte();
    if (b < 250) return table[b % std::size(table)];
    return in.raw<std::int32_t>();
}

browser::PageAnswer page_answer(fuzz::Input& in) {
    static constexpr std::string_view names[] = {"start", "next", "restart", "menu", "", "Start", "menu "};
    const std::uint8_t b = in.byte();
    switch (b % 10) {
        case 0: return std::monostate{};
        case 1: return b > 128;
        case 2: return in.number();
        case 3: return std::string(in.text(12));
        default: return std::string(names[b % std::size(names)]);
    }
}

void push_sdl_event(fuzz::Input& in) {
    SDL_Event e{};
    switch (in.byte() % 4) {
        case 0:
            e.type = SDL_QUIT;
            break;
        case 1:
            e.type = SDL_MOUSEWHEEL;
            e.wheel.y = in.raw<std::int32_t>();
            break;
        case 2:
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = key_of(in);
            e.key.repeat = in.byte() % 4 == 0;
            break;
        default:
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = static_cast<Uint8>(in.byte() % 4);
            e.button.x = in.raw<std::int16_t>();
            e.button.y = in.raw<std::int16_t>();
            break;
    }
    SDL_PushEvent(&e);
}

// The log's rows, each checked whole; -1 when a line is broken.
int count_rows(const fs::path& file) {
    const std::string text = read_file(file);
    if (text.empty()) return 0;
    const std::string header = std::string(logs::SESSION_LOG_HEADER) + "\r\n";
    if (text.compare(0, header.size(), header) != 0) return -1;
    int rows = 0;
    std::size_t start = header.size();
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) return -1;
        const std::string_view line(text.data() + start, end - start);
        start = end + 2;
        std::size_t commas = 0;
        for (char c : line) {
            if (c == '\r' || c == '\n' || c == '"') return -1;
            commas += c == ',';
        }
        if (commas != 11) return -1;
        const std::string_view key = "novari_53_emotion_recognition,";
        if (!line.starts_with(key)) return -1;
        const std::string_view rest = line.substr(key.size());
        if (!rest.starts_with("completed,") && !rest.starts_with("stopped,")) return -1;
        rows += 1;
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    harness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& h = harness();
    fuzz::Input in(data, size);
    const bool web = in.byte() % 2 == 1;
    game::Game& g = web ? *h.browser : *h.desktop;

    // Every input starts on the menu with no session and an empty log.
    g._leave_to_menu();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    h.page->answers.clear();
    const fs::path log_file = g.session_logger.log_path();
    std::error_code ignored;
    fs::remove(log_file, ignored);

    now_ms += 1000.0;  // each input starts long after the last one's presses
    int closed = 0;
    int renders = 0;
    bool was_active = g.session_active();
    for (int step = 0; step < 600 && !in.empty(); ++step) {
        switch (in.byte() % 10) {
            case 0:
                g._key_pressed(key_of(in));
                break;
            case 1:
                g._pointer_pressed({in.raw<std::int16_t>(), in.raw<std::int16_t>()});
                break;
            case 2:
            case 3: {
                // Press a button, and often let the feedback run out.
                if (!g.option_rects().empty()) {
                    const gfx::Rect& r = g.option_rects()[in.byte() % g.option_rects().size()];
                    g._pointer_pressed(r.center());
                }
                if (in.byte() % 2 == 0) {
                    for (int f = 0; f < gamedata::FEEDBACK_DURATION; ++f) g.frame_update();
                }
                break;
            }
            case 4:
                for (int f = in.byte() % 80; f >= 0; --f) g.frame_update();
                break;
            case 5:
                if (web) {
                    h.page->answers.push_back(page_answer(in));
                    g.frame_update();
                } else {
                    const browser::PageAnswer answer = page_answer(in);
                    browser::_handle_action(g, browser::page_action_of(answer), h.desktop_bridge);
                }
                break;
            case 6:
                // Drawing is the slow part; a few frames an input are enough.
                if (renders++ < 3) {
                    if (web) {
                        g.frame_draw();
                    } else {
                        g.render();
                    }
                }
                break;
            case 7:
                push_sdl_event(in);
                g.handle_events();
                break;
            case 8:
                g._handle_choice(static_cast<int>(in.byte() % 10) - 2);
                break;
            default:
                g._key_pressed(keys::SPACE);
                break;
        }

        now_ms += 300.0;
        bool known = false;
        for (std::string_view s : STATES) known = known || engine::state_name(g.state()) == s;
        FUZZ_CHECK(known);
        FUZZ_CHECK(g.feedback_timer() >= 0);
        FUZZ_CHECK(g.keyboard_focus_index() >= 0);
        FUZZ_CHECK(g.option_rects().empty() ||
                   static_cast<std::size_t>(g.keyboard_focus_index()) < g.option_rects().size());
        if (was_active && !g.session_active()) closed += 1;
        was_active = g.session_active();
    }

    FUZZ_CHECK(count_rows(log_file) == closed);
    return 0;
}
