/*
 * Hands the command line, without the program name, to run_report along with the default log
 * folders, and returns its result as the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "game/report_program.h"
#include "support/shared_session_logger.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    game::ReportRun run;
    const support::LogPlace place = support::default_log_place();
    run.default_folders.push_back(place.dir);
    if (place.fallback_dir) run.default_folders.push_back(*place.fallback_dir);
    return game::run_report(args, run, std::cout, std::cerr);
}
