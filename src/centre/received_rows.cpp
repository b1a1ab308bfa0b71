/*
 * Tells whether a session row, or another row of a session, was added before, keeping hashes in
 * place of the text. The first row of either sort makes the session's entry, so answers may come
 * before their session row.
 */
#include "centre/received_rows.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "formats/csv.h"

namespace centre {

std::size_t ReceivedRows::IdHash::operator()(const Id& id) const {
    std::size_t value = 0;
    // The id is already a hash, so its first bytes serve as the bucket value.
    std::memcpy(&value, id.data(), sizeof value);
    return value;
}

ReceivedRows::Id ReceivedRows::_id(std::string_view session) {
    Id id{};
    crypto_generichash(id.data(), id.size(), reinterpret_cast<const unsigned char*>(session.data()), session.size(),
                       nullptr, 0);
    return id;
}

bool ReceivedRows::add_session_row(std::string_view session) {
    return !std::exchange(sessions_[_id(session)].session_row, true);
}

void ReceivedRows::forget_session_row(std::string_view session) {
    const auto place = sessions_.find(_id(session));
    // Only the flag is cleared: the hashes of the session's other rows stay, and those rows still
    // count as known.
    if (place != sessions_.end()) place->second.session_row = false;
}

bool ReceivedRows::add_row(std::string_view session, std::string_view line) {
    std::uint64_t key = 0;
    crypto_generichash(reinterpret_cast<unsigned char*>(&key), sizeof key,
                       reinterpret_cast<const unsigned char*>(line.data()), line.size(), nullptr, 0);
    std::vector<std::uint64_t>& rows = sessions_[_id(session)].rows;
    if (std::find(rows.begin(), rows.end(), key) != rows.end()) return false;
    rows.push_back(key);
    return true;
}

// The result points into line, or into storage when the line holds a quote, so both must outlive
// it. For "a,b,c" and index 1, at moves to 2 and "b" comes back.
std::string_view field_of(std::string_view line, std::size_t index, std::string& storage) {
    // The plain lines the game writes, without splitting; quoted ones read whole.
    if (line.find('"') == std::string_view::npos) {
        std::size_t at = 0;
        for (std::size_t field = 0; field < index; ++field) {
            at = line.find(',', at);
            if (at == std::string_view::npos) return {};
            ++at;
        }
        return line.substr(at, line.find(',', at) - at);
    }
    const auto fields = formats::split_csv_line(line);
    if (!fields || fields->size() <= index) return {};
    storage = (*fields)[index];
    return storage;
}

}  // namespace centre
