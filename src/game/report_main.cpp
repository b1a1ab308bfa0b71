#include <iostream>

#include "game/report_notice.h"
#include "game/report_program.h"
#include "os/program_arguments.h"
#include "settings/program_settings.h"

int main(int argc, char** argv) {
    game::ReportRun run;
    // The folder the game writes: the one the settings file names, else the usual place.
    const logs::LogPlace place =
        settings::chosen_log_place(std::nullopt, settings::read_settings(settings::settings_file_places()));
    run.default_folders.push_back(place.dir);
    if (place.fallback_dir) run.default_folders.push_back(*place.fallback_dir);
    run.show_problem = game::report_problem_box();
    game::use_utf8_console();
    return game::run_report(os::program_arguments(argc, argv), run, std::cout, std::cerr);
}
