// The session log's write path as one small program, for tests that trace
// its system calls:
//   log_session_tool play DIR ANSWERS   one session of ANSWERS answers, finished "completed"
//   log_session_tool recover DIR        a copy starting: takes over what ended copies left
// The clock moves on a second at every reading, from a fixed moment.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "logs/shared_session_logger.h"

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    if ((mode != "play" || argc != 4) && (mode != "recover" || argc != 3)) {
        std::cerr << "usage: log_session_tool play DIR ANSWERS | recover DIR\n";
        return 2;
    }
    int ticks = mode == "play" ? 0 : 1000;
    logs::SessionLogger log("g", std::filesystem::path(argv[2]), [&ticks] {
        return std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000 + ticks++));
    });
    if (mode == "recover") {
        log.take_over_left_rows();
        return 0;
    }
    log.start();
    const int answers = std::atoi(argv[3]);
    for (int a = 0; a < answers; ++a) {
        log.increment("correct_actions");
        log.set_metric("score", a + 1);
        log.save_progress();
    }
    log.finish("completed");
    return 0;
}
