#include "logs/leftovers.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "os/durable_file.h"
#include "os/file_path.h"

namespace logs {

namespace {

constexpr std::uintmax_t SMALL_BYTES = 64 * 1024;

}  // namespace

std::vector<Leftover> take_leftovers(const std::filesystem::path& dir, std::string_view file_name) {
    std::vector<Leftover> left;
    // Piece by piece: GCC 12 at -O3 misreads "." + std::string as an overlapping copy.
    std::string prefix(1, '.');
    prefix += file_name;
    prefix += '.';
    std::error_code error;
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = os::utf8_text(it->path().filename());
        if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
        // Numbers and dots only: journals and their locks have words in their names.
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        if (!std::all_of(rest.begin(), rest.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; })) continue;
        // A second name of the log itself (its copy ended between putting the
        // log in place by a link and removing this name): its row is in the
        // log. The name goes, unless its copy still runs; it is never held
        // beyond this, as holding it would hold the log's own lock.
        std::error_code link_error;
        if (std::filesystem::hard_link_count(it->path(), link_error) > 1 && !link_error) {
            OwnerLock::take(it->path());  // taken and let go at once, which removes the name
            continue;
        }
        // A new log's first row is a few hundred bytes; a larger file is a
        // side file's replacement, which is never read (it may be a whole log).
        std::error_code size_error;
        const bool small = std::filesystem::file_size(it->path(), size_error) <= SMALL_BYTES && !size_error;
        // Read before it is held: on Windows the hold shares the file with nobody.
        std::optional<std::string> text = small ? os::durable_file::read(it->path()) : std::string();
        if (!text) continue;  // its copy holds it
        std::optional<OwnerLock> hold = OwnerLock::take(it->path());
        if (!hold) continue;
        left.push_back({it->path(), std::move(*text), std::move(*hold)});
    }
    return left;
}

std::string first_row_of(const Leftover& leftover, std::string_view header_line) {
    std::string_view text = leftover.text;
    if (!text.starts_with(header_line)) return {};
    text.remove_prefix(header_line.size());
    const std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos || end + 2 != text.size() || end == 0) return {};
    return std::string(text);
}

}  // namespace logs
