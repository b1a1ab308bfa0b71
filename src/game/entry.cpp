#include "game/entry.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "browser/browser_host.h"
#include "browser/resident_requests.h"
#include "browser/web_dom_overlay.h"
#include "gamedata/language.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "game/desktop_failure.h"
#include "gfx/video.h"
#include "game/report_source.h"
#include "os/frame_pacer.h"
#include "residents/resident_list.h"

namespace game {

namespace {

// Closes an open session as stopped, lets the game's fonts and window go
// before SDL does, and shuts SDL down.
void close_and_shut_down(std::unique_ptr<engine::ChoiceGame>& game) {
    if (game) {
        try {
            game->_finish_session("stopped");
        } catch (...) {
            // Clean-up goes on whatever the session did.
        }
    }
    game.reset();
    gfx::quit();
}

}  // namespace

gamedata::ScreenSettings screen_settings_of_this_run() {
    const gamedata::WindowFit window = gamedata::get_optimal_window();
    gamedata::ScreenSettings settings = gamedata::screen_settings_for(window.size.width, window.size.height);
    settings.SCALE = window.scale;
    return settings;
}

std::unique_ptr<gfx::Display> open_game_window(gfx::Size screen, double scale, const std::string& caption) {
    platform::setup_platform_environment();
    gfx::init();
    return std::make_unique<gfx::Window>(screen, !platform::IS_WEB_PLATFORM, caption, scale);
}

void print_banner(std::ostream& out) {
    const std::string rule(60, '=');
    out << rule << '\n' << gamedata::GAME_TITLE << '\n' << gamedata::GAME_SUBTITLE << '\n' << rule << '\n'
        << "현재 플랫폼: " << platform::get_platform() << std::endl;
}

namespace {

// The launcher's icon (made by tools/faces) on the window as well; without
// the file the system's own icon stays.
void show_window_icon(engine::ChoiceGame& game) {
    if (std::optional<gfx::Surface> icon =
            gfx::load_png(platform::get_resource_path({"assets", "app_icon", "ondari_64.png"}))) {
        game.window().set_icon(*icon);
    }
}

}  // namespace

int run_desktop(const GameFactory& make_game, std::ostream& err, const MessageBoxShow& show_box) {
    print_banner(std::cout);
    std::unique_ptr<engine::ChoiceGame> game;
    DesktopFailure step = DesktopFailure::no_screen;
    std::optional<DesktopFailure> failure;
    std::string reason;
    try {
        gfx::init();
        step = DesktopFailure::start;
        game = make_game();
        show_window_icon(*game);
        step = DesktopFailure::frame;
        game->run();
    } catch (...) {
        // SDL may start its video and still fail on the fonts' library.
        failure = step == DesktopFailure::no_screen && gfx::is_started() ? DesktopFailure::start : step;
        reason = failure_reason(std::current_exception());
    }
    // The session's row is on disk before the player is told: the box waits
    // for the player, who may as well switch the computer off.
    close_and_shut_down(game);
    if (!failure) return 0;
    err << failure_line(*failure, reason) << std::endl;
    show_box(std::string(gamedata::FAILURE_BOX_TITLE), std::string(failure_text(*failure).box_text));
    return 1;
}

namespace {

// This game's id in the family, as the overlay knows it.
constexpr std::string_view WEB_BUNDLE_ID = "novari_53";

// The browser loop's rate is fixed, whatever the FPS setting says.
constexpr int WEB_FRAMES_PER_SECOND = 60;

std::unique_ptr<engine::ChoiceGame> make_web_game(const GameFactory& make_game) {
    std::unique_ptr<engine::ChoiceGame> game = make_game();
    engine::ChoiceGame* g = game.get();
    browser::host::expose_report([g](const browser::host::ReportRequest& request) {
        const auto period = report::period_choice(request.period).value_or(report::PeriodChoice::all);
        // Who each id in the logs is: the list the page keeps.
        residents::ResidentListFile residents{g->residents.refresh(), {}};
        const std::string residents_text = residents::resident_file_text(residents);
        return report_page({request.players, request.session_log, request.answer_log, residents_text}, period,
                           report_time(std::chrono::system_clock::now()),
                           browser::host::rows_waiting_in_storage());
    });
    browser::host::expose_residents([g](std::string_view command, std::string_view name, std::string_view other) {
        return browser::handle_resident_request(*g, command, name, other);
    });
    browser::apply_web_dom_overlay(*game, WEB_BUNDLE_ID);
    return game;
}

}  // namespace

void run_web(const GameFactory& make_game) {
    print_banner(std::cout);
    struct WebRun {
        GameFactory make_game;
        std::unique_ptr<engine::ChoiceGame> game;
        // The browser's refreshes stand in for the frame clock's wait: the
        // game keeps 60 frames a second on a 60, 90, 120 or 144 Hz display.
        os::FramePacer pacer{WEB_FRAMES_PER_SECOND};
        // The last frame let the loop rest: the refresh that comes next was
        // asked for by whatever woke it, and runs a frame whatever the pacer's
        // due time.
        bool rested = false;
    };
    auto run = std::make_shared<WebRun>(WebRun{make_game, nullptr});
    // A tab closed or reloaded mid-game ends its session as stopped, and its
    // row reaches the browser's storage before the page goes; a page that
    // comes back from the browser's cache shows the menu.
    browser::host::on_page_hidden([run] {
        if (run->game && run->game->session_active()) run->game->_leave_to_menu();
    });
    // A game waiting for the player lets the browser sleep until input or a
    // page action comes.
    browser::host::run_frames([run](double refresh_ms) -> browser::host::AfterFrame {
        try {
            if (std::exchange(run->rested, false)) run->pacer.restart();
            if (!run->pacer.due(refresh_ms)) return browser::host::AfterFrame::next_refresh;
            if (!run->game) run->game = make_web_game(run->make_game);
            const bool running = run->game->run_frame();
            if (running) {
                run->rested = run->game->at_rest();
                return run->rested ? browser::host::AfterFrame::rest : browser::host::AfterFrame::next_refresh;
            }
        } catch (...) {
            // A failure ends the loop: the open session's row is written as
            // stopped, and the page says that the game has stopped.
            close_and_shut_down(run->game);
            browser::host::report_failure();
            return browser::host::AfterFrame::stop;
        }
        close_and_shut_down(run->game);
        return browser::host::AfterFrame::stop;
    });
}

}  // namespace game
