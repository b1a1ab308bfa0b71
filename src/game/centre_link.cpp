#include "game/centre_link.h"

#include <iostream>

#include "centre/device_link.h"
#include "centre/secrets.h"
#include "content/identity.h"

namespace game {

struct CentreSending::Sender {
    Sender(const std::filesystem::path& folder, centre::Link link)
        : sender(folder, std::string(content::GAME_KEY), std::move(link)) {}
    centre::DeviceSender sender;
};

std::optional<int> pair_with_centre(const ProgramOptions& options, const support::LogPlace& place) {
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
    const centre::Sent sent =
        centre::send_waiting_rows(place.dir, content::GAME_KEY, *centre::load_link(place.dir));
    std::cerr << "ondari: paired with the centre; " << sent.rows << " row(s) sent"
              << (sent.done ? "" : ", the rest later: " + sent.problem) << std::endl;
    return 0;
}

CentreSending::CentreSending(const support::LogPlace& place) {
    if (!centre::start_crypto()) return;
    if (std::optional<centre::Link> link = centre::load_link(place.dir))
        sender_ = std::make_unique<Sender>(place.dir, std::move(*link));
}

CentreSending::~CentreSending() = default;

}  // namespace game
