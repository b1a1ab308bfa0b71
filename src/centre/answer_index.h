#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// Where each resident's rows stand in the centre's answer log, kept up with
// the log as it grows (by whoever appends to it), so that a resident's state
// is made again from their own rows alone: eight bytes a row, and only what
// the log gained is read at each asking.
namespace centre {

class AnswerIndex {
public:
    explicit AnswerIndex(std::filesystem::path log) : log_(std::move(log)) {}

    // Reads the whole lines the log gained since the last call. The players
    // who have new rows; every player the log names when it was not the
    // same file any more (its indexed end changed), read again from its start.
    std::set<std::string> catch_up();

    // The player's lines, each ending in a line feed.
    std::string lines_of(const std::string& player) const;

private:
    void _reset();

    std::filesystem::path log_;
    std::uint64_t end_ = 0;  // bytes read, up to the end of a whole line
    std::string last_line_;  // the line that ends there
    std::unordered_map<std::string, std::vector<std::uint64_t>> offsets_;
};

}  // namespace centre
