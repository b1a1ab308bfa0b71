#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "fault_support.h"
#include "logs/shared_session_logger.h"

// Several copies of the game finishing sessions into one log at once: each
// writer is a process of its own, as two copies of the game would be.
namespace fault_test {

// What one writer does once the gate opens: `sessions` sessions, finished as
// fast as it can, with a fixed wall clock.
inline void write_sessions(const std::filesystem::path& dir, int writer, int sessions) {
    logs::SessionLogger logger{std::string(GAME_KEY), dir, [] {
                                      return std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
                                  }};
    for (int s = 0; s < sessions; ++s) {
        logger.start(s % 3 == 0 ? "en" : "ko");
        logger.increment("correct_actions", writer);
        logger.set_metric("score", s);
        logger.finish(s % 2 == 0 ? "completed" : "stopped");
    }
}

// Starts `writers` processes that wait at a common gate, then opens it for
// all at once, each to write_sessions. True when all exit cleanly.
bool run_writers(const std::filesystem::path& dir, int writers, int sessions);

}  // namespace fault_test
