#include <iostream>
#include <string>
#include <vector>

#include "game/report_program.h"
#include "support/shared_session_logger.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    game::ReportRun run;
    run.default_folder = support::default_log_dir();
    return game::run_report(args, run, std::cout, std::cerr);
}
