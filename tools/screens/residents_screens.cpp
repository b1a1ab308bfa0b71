// Pictures of the desktop's pages for who is playing, drawn by the real
// engine from real input events (clicks, keys, and the text and composition
// events a Korean input method sends), at the largest and the smallest
// window size.
//
//   SDL_VIDEODRIVER=dummy ./residents_screens [output directory, default docs/screens/residents]

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "game/game.h"
#include "gfx/keys.h"
#include "gfx/surface.h"
#include "gfx/video.h"

namespace {

namespace keys = gfx::keys;

// The tour finds the first two names again by their exact text, in choose and press_name, so a
// change to either must be made in both places.
const char* const RESIDENTS[] = {"김순자", "이영희", "박영수", "최민호", "정옥순", "강말순", "조복남", "윤정자",
                                 "장길자", "임순덕", "한영자", "오금순", "서춘자", "A-17 (별님)"};

// Fields left out stay zero, so the key carries no modifiers. The event only waits in SDL's queue
// until a later frame steps the game.
void push_key(int key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void push_click(gfx::Point at) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = at.x;
    e.button.y = at.y;
    SDL_PushEvent(&e);
}

// The two event types keep their text in different union members, so the type picks the target.
// Copying at most one byte less than the field leaves the zeroed last byte as terminator.
void push_text(Uint32 type, const std::string& text) {
    SDL_Event e{};
    e.type = type;
    std::strncpy(type == SDL_TEXTINPUT ? e.text.text : e.edit.text, text.c_str(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    SDL_PushEvent(&e);
}

// Drives one game at one window size by queueing input, stepping and saving. The game's clock
// callback holds this object's address, so a Tour must stay where it was built for as long as its
// game lives.
class Tour {
public:
    Tour(std::filesystem::path out, gfx::Size size, const std::filesystem::path& logs) : out_(std::move(out)), size_(size) {
        engine::EngineOptions options;
        options.web = false;
        options.settings = gamedata::screen_settings_for(size.width, size.height);
        options.log_dir = logs;
        // The presses' clock: each press a second after the one before.
        options.steady_clock = [this] { return now_ms_; };
        options.player = "김순자";
        game_ = std::make_unique<game::Game>(options, game::RandomSource(20240531));
    }

    void frame() {
        now_ms_ += 1000.0;
        game_->step();
    }
    // Looks the button up in the current layout instead of using fixed coordinates, so the same
    // tour works at both window sizes. A missing button throws, which ends the run in main.
    void press(screens::ResidentAction action) {
        for (const screens::ResidentButton& b : buttons()) {
            if (b.action == action) {
                push_click(b.rect.center());
                frame();
                return;
            }
        }
        throw std::runtime_error("no button for the action " + std::to_string(static_cast<int>(action)));
    }
    // The buttons for people share one action, so only the label tells them apart.
    void press_name(std::string_view name) {
        for (const screens::ResidentButton& b : buttons()) {
            if (b.action == screens::ResidentAction::person && b.label == name) {
                push_click(b.rect.center());
                frame();
                return;
            }
        }
        throw std::runtime_error("no button for a name");
    }
    void key(int k) {
        push_key(k);
        frame();
    }
    // Draws without stepping, so neither the clock nor the input moves on. At the larger size
    // "chooser" becomes chooser_1440x900.png.
    bool save(const std::string& name) {
        game_->render();
        const std::filesystem::path file =
            out_ / (name + "_" + std::to_string(size_.width) + "x" + std::to_string(size_.height) + ".png");
        if (gfx::save_png(game_->screen, file.string())) return true;
        std::cerr << "could not write " << file << "\n";
        return false;
    }
    game::Game& game() { return *game_; }

private:
    // Asked afresh for each press, since the last one may have changed the page. With the
    // residents screen closed, the menu's buttons are worked out from the same state the game
    // holds.
    std::vector<screens::ResidentButton> buttons() {
        if (game_->residents_screen.is_open()) return game_->residents_screen.scene().buttons;
        return screens::menu_buttons(game_->settings, game_->language_manager, game_->residents.continue_level());
    }

    std::filesystem::path out_;
    gfx::Size size_;
    // Declared before the game, so it is set before the game is built and outlives it; the clock
    // callback reads it.
    double now_ms_ = 0.0;
    std::unique_ptr<game::Game> game_;
};

int tour(const std::filesystem::path& out_dir, gfx::Size size, const std::filesystem::path& logs) {
    using screens::ResidentAction;
    int failures = 0;
    Tour t(out_dir, size, logs);
    game::Game& g = t.game();
    for (const char* name : RESIDENTS) g.residents.add_and_choose(name, "2025-03-14T10:00:00");
    g.residents.choose("김순자");
    // 김순자 stopped in level 3 last time.
    g.residents.note_session_started("2025-03-20T10:00:00", "5e55", 1);
    g.residents.note_level_cleared(1);
    g.residents.note_level_cleared(2);
    g.residents.choose("이영희");
    g.residents.note_session_started("2025-03-19T10:00:00", "5e56", 1);
    // Back to the first resident, whose cleared levels 1 and 2 make level 3 the one to continue in
    // the menu picture.
    g.residents.choose("김순자");
    t.frame();
    failures += !t.save("menu_player");

    t.press(ResidentAction::choose_player);
    failures += !t.save("chooser");
    t.key(keys::RIGHT);
    failures += !t.save("chooser_keyboard");

    t.press(ResidentAction::add);
    push_text(SDL_TEXTINPUT, "박");
    push_text(SDL_TEXTINPUT, "말");
    // Each editing event replaces the composition so far: these are three states of one syllable,
    // following two committed ones, and all five events are queued before a single frame.
    push_text(SDL_TEXTEDITING, "ㄹ");
    push_text(SDL_TEXTEDITING, "르");
    push_text(SDL_TEXTEDITING, "례");
    t.frame();
    failures += !t.save("add_composing");
    // The input method's own Escape ends the syllable; the next one leaves.
    push_text(SDL_TEXTEDITING, "");
    t.key(keys::ESCAPE);

    t.press(ResidentAction::edit);
    failures += !t.save("chooser_editing");
    t.press_name("이영희");
    failures += !t.save("person");
    t.press(ResidentAction::remove);
    failures += !t.save("remove_question");
    // Four Escapes, each with its own frame, match the four steps in from the menu: chooser,
    // editing, person, question.
    t.key(keys::ESCAPE);
    t.key(keys::ESCAPE);
    t.key(keys::ESCAPE);
    t.key(keys::ESCAPE);
    failures += !t.save("menu_back");
    g._finish_session("stopped");
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out_dir = argc > 1 ? argv[1] : "docs/screens/residents";
    const std::filesystem::path logs = std::filesystem::temp_directory_path() / "ondari_residents_screens";
    int failures = 0;
    try {
        // The final 0 keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::filesystem::create_directories(out_dir);
        for (const gfx::Size size : {gfx::Size{1440, 900}, gfx::Size{1100, 740}}) {
            // Each size starts without the files an earlier tour, or a run that broke off, left in
            // this directory.
            std::filesystem::remove_all(logs);
            failures += tour(out_dir, size, logs);
        }
        // Each tour's game is destroyed when tour returns, so none is left when the graphics shut
        // down.
        gfx::quit();
    } catch (const std::exception& e) {
        std::cerr << "residents_screens: " << e.what() << "\n";
        failures += 1;
    }
    // Outside the try block, so the directory goes after a failed run too.
    std::filesystem::remove_all(logs);
    return failures == 0 ? 0 : 1;
}
