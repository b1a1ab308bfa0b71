#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

// What the centre holds, to know a row sent again: for each session (by a
// hash of its id), whether its session row is in, and a 64-bit hash of each
// of its answer and players rows. A row is only ever compared with the rows
// of its own session, a few hundred at most, which 64 bits tell apart: about
// nine bytes a row, where a set of every row's hash took some fifty.
namespace centre {

class ReceivedRows {
public:
    // True when the session's row was not in before (it is now).
    bool add_session_row(std::string_view session);
    // The session's row did not reach the disk after all.
    void forget_session_row(std::string_view session);
    // An answer or players row (its line without its line end): true when
    // it was not in before (it is now).
    bool add_row(std::string_view session, std::string_view line);

    std::size_t sessions() const { return sessions_.size(); }

private:
    using Id = std::array<unsigned char, 16>;
    struct IdHash {
        std::size_t operator()(const Id& id) const;
    };
    struct Session {
        bool session_row = false;
        std::vector<std::uint64_t> rows;
    };
    static Id _id(std::string_view session);

    std::unordered_map<Id, Session, IdHash> sessions_;
};

// The field at index of a CSV line of the logs (empty when it has none).
std::string_view field_of(std::string_view line, std::size_t index, std::string& storage);

}  // namespace centre
