#pragma once

#include <string_view>

// Text files read a line at a time: logs, lists and settings alike.
namespace formats {

// The next line of text, without its line break or a carriage return before
// it; text moves on past it (to empty after the last line).
inline std::string_view next_line(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

}  // namespace formats
