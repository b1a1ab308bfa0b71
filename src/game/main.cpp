#include <iostream>

#include "game/centre_link.h"
#include "game/entry.h"
#include "game/face_check.h"
#include "game/game.h"
#include "game/program_options.h"
#include "gamedata/constants.h"
#include "os/program_arguments.h"
#include "settings/program_settings.h"

int main(int argc, char** argv) {
    engine::EngineOptions options;
    // The screen's size comes first: it is fixed for the whole run.
    options.settings = game::screen_settings_of_this_run();
    options.open_display = game::open_game_window;
    options.pictures = std::make_shared<engine::ImageCache>(engine::icons_folder());
    const game::ProgramOptions program = game::parse_program_options(os::program_arguments(argc, argv));
    if (const std::string note = game::program_options_note(program); !note.empty()) std::cerr << note << std::endl;
    // The browser keeps its logs and its residents in the page's storage.
    if constexpr (!platform::IS_WEB_PLATFORM) {
        const settings::ProgramSettings file = settings::read_settings(settings::settings_file_places());
        options.log_dir = settings::chosen_log_place(program.log_dir, file);
        options.face_onset = file.face_onset;
    }
    options.player = program.player;
    const game::GameFactory make_game = [options] {
        // Before the window and any row: a program that cannot draw its
        // faces would ask no question (it fails as a start that failed).
        if constexpr (!platform::IS_WEB_PLATFORM) game::require_faces();
        auto made = std::make_unique<game::Game>(options);
        if constexpr (!platform::IS_WEB_PLATFORM) made->resident_elsewhere = game::centre_residents(*options.log_dir);
        return made;
    };
    if constexpr (platform::IS_WEB_PLATFORM) {
        game::run_web(make_game);
        return 0;
    } else {
        if (const std::optional<int> paired = game::pair_with_centre(program, *options.log_dir)) return *paired;
        const game::CentreSending sending(*options.log_dir);
        return game::run_desktop(make_game);
    }
}
