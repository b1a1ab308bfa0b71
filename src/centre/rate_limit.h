#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

// How often one address may try a secret (a pairing code, the staff's
// password): at most `limit` tries in any `window` seconds, and as many
// again from all addresses together, so that many addresses gain nothing.
// The caller gives the time, so tests drive it.
namespace centre {

class RateLimit {
public:
    RateLimit(int limit, std::int64_t window_seconds) : limit_(limit), window_(window_seconds) {}

    // True (and counted) when a try from address is allowed at now.
    bool allow(const std::string& address, std::int64_t now);

private:
    bool _room(std::deque<std::int64_t>& tries, std::int64_t now, int limit) const;

    int limit_;
    std::int64_t window_;
    std::map<std::string, std::deque<std::int64_t>> by_address_;
    std::deque<std::int64_t> all_;
};

}  // namespace centre
