/*
 * Indexes the answer log by player as byte offsets, so that one player's rows can be read without
 * going through the whole file. catch_up() starts where the last call ended, checks that the same
 * line still ends there, and adds the offset of each new row. lines_of() seeks to those offsets
 * and so knows only what the last catch_up() saw.
 */
#include "centre/answer_index.h"

#include <algorithm>
#include <fstream>
#include <string_view>

#include "centre/received_rows.h"
#include "logs/answer_log_format.h"

namespace centre {

namespace {

constexpr std::size_t CHUNK = 4 * 1024 * 1024;

// The line that ends at offset (its line feed just before it), or nothing.
std::string line_ending_at(std::ifstream& in, std::uint64_t offset) {
    const std::uint64_t back = std::min<std::uint64_t>(offset, 64 * 1024);
    std::string tail(back, '\0');
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset - back));
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    if (!in || tail.empty() || tail.back() != '\n') return {};
    tail.pop_back();
    const std::size_t start = tail.rfind('\n');
    return start == std::string::npos ? tail : tail.substr(start + 1);
}

}  // namespace

void AnswerIndex::_reset() {
    end_ = 0;
    last_line_.clear();
    offsets_.clear();
}

std::set<std::string> AnswerIndex::catch_up() {
    std::set<std::string> changed;
    std::ifstream in(log_, std::ios::binary);
    if (!in) return changed;
    // Not the file indexed before (replaced, or a piece taken back and
    // other rows written where it stood): read from its start.
    if (end_ > 0 && line_ending_at(in, end_) != last_line_) {
        // The names are gathered before _reset() empties the map, so a player whose rows are gone
        // from the new file is still reported as changed.
        for (const auto& [player, rows] : offsets_) changed.insert(player);
        _reset();
    }
    in.clear();
    in.seekg(static_cast<std::streamoff>(end_));
    std::string chunk(CHUNK, '\0');
    std::string field;
    while (true) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        std::size_t at = 0;
        while (true) {
            const std::size_t line_end = chunk.find('\n', at);
            // The buffer keeps bytes of the previous read beyond got, so a line feed found there
            // does not count.
            if (line_end == std::string::npos || line_end >= got) break;
            std::string_view line(chunk.data() + at, line_end - at);
            const std::uint64_t offset = end_ + at;
            at = line_end + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (offset == 0) continue;  // the header
            const std::string_view player = field_of(line, logs::ANSWER_LOG_PLAYER_FIELD, field);
            if (player.empty()) continue;
            std::string name(player);
            offsets_[name].push_back(offset);
            changed.insert(std::move(name));
        }
        if (at > 0) {
            // The last whole line read, as line_ending_at gives it back.
            const std::size_t previous = at >= 2 ? chunk.rfind('\n', at - 2) : std::string::npos;
            // With "ab\ncd\n" read, at is 6, the line feed before is at 2, start is 3 and the two
            // bytes "cd" are kept. A carriage return stays in, as it does in line_ending_at.
            const std::size_t start = previous == std::string::npos ? 0 : previous + 1;
            last_line_.assign(chunk.data() + start, at - 1 - start);
        }
        end_ += at;
        // A short read is the end of the file; its unfinished last line waits for the next call. A
        // full chunk without a line feed must also end the loop, or the same bytes would be read
        // for ever.
        if (got < chunk.size() || at == 0) break;
        in.clear();
        in.seekg(static_cast<std::streamoff>(end_));
    }
    return changed;
}

std::string AnswerIndex::lines_of(const std::string& player) const {
    std::string lines;
    const auto place = offsets_.find(player);
    if (place == offsets_.end()) return lines;
    std::ifstream in(log_, std::ios::binary);
    std::string line;
    for (const std::uint64_t offset : place->second) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        if (!std::getline(in, line)) continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines += line;
        lines += '\n';
    }
    return lines;
}

}  // namespace centre
