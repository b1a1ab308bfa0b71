/*
 * Keeps the times of allowed tries, for each address and for all together, and refuses a try when
 * either list is full.
 */
#include "centre/rate_limit.h"

namespace centre {

bool RateLimit::_room(std::deque<std::int64_t>& tries, std::int64_t now, int limit) const {
    while (!tries.empty() && tries.front() <= now - window_) tries.pop_front();
    return static_cast<int>(tries.size()) < limit;
}

bool RateLimit::allow(const std::string& address, std::int64_t now) {
    // Addresses with no recent tries are forgotten, so the map stays small.
    for (auto it = by_address_.begin(); it != by_address_.end();) {
        _room(it->second, now, limit_);
        it = it->second.empty() ? by_address_.erase(it) : std::next(it);
    }
    std::deque<std::int64_t>& mine = by_address_[address];
    // With a limit of 5, one address gets 5 tries in a window and all together 20; refused tries
    // are not counted.
    if (!_room(mine, now, limit_) || !_room(all_, now, limit_ * 4)) return false;
    mine.push_back(now);
    all_.push_back(now);
    return true;
}

}  // namespace centre
