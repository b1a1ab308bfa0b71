/*
 * Refuses a request to pair with a message and exit status 2; without one, play goes on with no
 * centre list and nothing sent.
 */
#include "game/centre_link.h"

#include <iostream>

namespace game {

// Empty but complete, as unique_ptr needs when the destructor is defined.
struct CentreSending::Sender {};

std::optional<int> pair_with_centre(const ProgramOptions& options, const logs::LogPlace&) {
    if (!options.centre_url && !options.pair_code) return std::nullopt;
    std::cerr << "ondari: this build cannot send to a centre; share the centre's log folder with --log-dir" << std::endl;
    return 2;
}

engine::ResidentElsewhereSource centre_residents(const logs::LogPlace&) { return {}; }

CentreSending::CentreSending(const logs::LogPlace&) {}
CentreSending::~CentreSending() = default;

}  // namespace game
