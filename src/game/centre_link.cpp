/*
 * Connects the game's log folders to the centre. pair_with_centre handles the pairing options: it
 * pairs, then sends the waiting rows and fetches the residents list once. After that, the link
 * stored in the log folder is what counts: centre_residents and CentreSending both load it from
 * there and do nothing without it. Pairing and the lasting senders both get their folders from
 * sent_folders, so they cover the same logs under the same origins.
 */
#include "game/centre_link.h"

#include <iostream>
#include <utility>
#include <vector>

#include "centre/device_link.h"
#include "centre/resident_copy.h"
#include "centre/resident_state.h"
#include "centre/secrets.h"
#include "faces/face_drawer.h"
#include "gamedata/constants.h"
#include "gamedata/identity.h"

namespace game {

// The centre's code and the game's each have their own copy of these values; the build stops if
// they drift apart.
static_assert(centre::GAME_LEVELS == gamedata::TOTAL_LEVELS && centre::LEVEL_QUESTIONS == gamedata::TRIALS_PER_LEVEL &&
              centre::REST_MOOD == faces::REST_MOOD);

namespace {

// The folders whose logs go to the centre: the log folder, and the user's
// own folder where rows went while the log folder could not be written
// (its session rows given ids of their own).
std::vector<std::pair<std::filesystem::path, centre::Link>> sent_folders(const logs::LogPlace& place,
                                                                         const centre::Link& link) {
    std::vector<std::pair<std::filesystem::path, centre::Link>> folders{{place.dir, link}};
    if (place.fallback_dir && *place.fallback_dir != place.dir) {
        centre::Link fallback = link;
        // The suffix keeps rows from the two folders apart at the centre. The log folder's link
        // keeps its origin unchanged.
        fallback.origin += "-fallback";
        folders.emplace_back(*place.fallback_dir, std::move(fallback));
    }
    return folders;
}

}  // namespace

// The log folder's sender comes first, then the fallback folder's if there is one.
struct CentreSending::Sender {
    std::vector<std::unique_ptr<centre::DeviceSender>> senders;
};

// Gives nothing when neither option is set, 2 when only one is, 1 when the crypto start or the
// pairing fails, and 0 once paired, even if sending then failed.
std::optional<int> pair_with_centre(const ProgramOptions& options, const logs::LogPlace& place) {
    if (!options.centre_url && !options.pair_code) return std::nullopt;
    if (!options.centre_url || !options.pair_code) {
        std::cerr << "ondari: --centre URL and --pair CODE go together" << std::endl;
        return 2;
    }
    if (!centre::start_crypto()) return 1;
    std::error_code error;
    std::filesystem::create_directories(place.dir, error);
    if (const auto problem = centre::pair_with_centre(place.dir, *options.centre_url, *options.pair_code)) {
        std::cerr << "ondari: " << *problem << std::endl;
        return 1;
    }
    std::size_t rows = 0;
    std::string problem;
    // The link is read back from place.dir, so pairing must have stored it there. A folder that
    // fails does not stop the next one; the last problem met is the one reported.
    for (const auto& [folder, link] : sent_folders(place, *centre::load_link(place.dir))) {
        const centre::Sent sent = centre::send_waiting_rows(folder, gamedata::GAME_KEY, link);
        rows += sent.rows;
        if (!sent.done) problem = sent.problem;
    }
    // The residents are fetched only when every folder's rows went through.
    if (problem.empty()) {
        if (const auto residents = centre::follow_centre_residents(place, gamedata::GAME_KEY, *centre::load_link(place.dir)))
            problem = *residents;
    }
    std::cerr << "ondari: paired with the centre; " << rows << " row(s) sent"
              << (problem.empty() ? "" : ", the rest later: " + problem) << std::endl;
    return 0;
}

engine::ResidentElsewhereSource centre_residents(const logs::LogPlace& place) {
    if (!centre::load_link(place.dir)) return {};
    // The folder is captured by value, so the function may outlive place. The copy is loaded anew
    // at each call, so a newer one is picked up without a restart; no copy, or no such name in it,
    // gives nothing.
    return [folder = place.dir](const residents::Resident& person) -> std::optional<engine::ResidentElsewhere> {
        const std::optional<std::vector<centre::CentreResident>> copy = centre::load_residents_copy(folder);
        const centre::CentreResident* there = copy ? centre::centre_resident(*copy, person.name) : nullptr;
        if (!there) return std::nullopt;
        return engine::ResidentElsewhere{there->strengths, there->strengths_up_to, there->last_checkup};
    };
}

CentreSending::CentreSending(const logs::LogPlace& place) {
    if (!centre::start_crypto()) return;
    const std::optional<centre::Link> link = centre::load_link(place.dir);
    // Without a link sender_ stays unset and nothing is sent.
    if (!link) return;
    sender_ = std::make_unique<Sender>();
    for (auto& [folder, folder_link] : sent_folders(place, *link)) {
        // The list follows the centre's once, from the log folder's round.
        std::optional<logs::LogPlace> residents;
        // sent_folders lists the log folder first, so an empty vector marks its turn; the
        // fallback's sender gets no place.
        if (sender_->senders.empty()) residents = place;
        sender_->senders.push_back(std::make_unique<centre::DeviceSender>(folder, std::string(gamedata::GAME_KEY),
                                                                          std::move(folder_link), residents));
    }
}

// Defaulted here, where Sender is a complete type, because destroying what sender_ owns needs its
// full definition.
CentreSending::~CentreSending() = default;

}  // namespace game
