#pragma once

#include <memory>
#include <optional>

#include "engine/choice_engine.h"
#include "game/program_options.h"
#include "logs/append_log.h"

// This device and the centre's service (ondari-centre): `--centre URL --pair
// CODE` pairs the device's log folder with it once; from then on the game
// sends the folder's rows there while it runs, and the residents' list
// follows the centre's. Builds without the centre's
// libraries (Windows, the browser's own page) say so and send nothing
// (centre_link_none.cpp).
namespace game {

// With --centre and --pair: pairs, sends what waits, and gives the exit
// status for the program to end with. Nothing when the options do not ask.
std::optional<int> pair_with_centre(const ProgramOptions& options, const logs::LogPlace& place);

// What the centre made of a resident (by name), from the copy of its list
// beside the logs: unset without a pairing.
engine::ResidentElsewhereSource centre_residents(const logs::LogPlace& place);

// Sends the folder's rows to its centre, when it is paired, for as long as
// it lives.
class CentreSending {
public:
    explicit CentreSending(const logs::LogPlace& place);
    ~CentreSending();
    CentreSending(const CentreSending&) = delete;
    CentreSending& operator=(const CentreSending&) = delete;

private:
    struct Sender;
    std::unique_ptr<Sender> sender_;
};

}  // namespace game
