#include <iostream>

#include "game/report_program.h"
#include "support/program_arguments.h"
#include "support/shared_session_logger.h"

int main(int argc, char** argv) {
    game::ReportRun run;
    const support::LogPlace place = support::default_log_place();
    run.default_folders.push_back(place.dir);
    if (place.fallback_dir) run.default_folders.push_back(*place.fallback_dir);
    return game::run_report(support::program_arguments(argc, argv), run, std::cout, std::cerr);
}
