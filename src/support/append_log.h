#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/csv.h"

// A CSV file that only ever grows by whole rows and is shared by every copy
// of the game that writes it (the session log; any other log of the same
// kind). Whatever fails, a row either lands whole on a line of its own or is
// reported on stderr as lost; the file starts with exactly one header; rows
// already in it are never changed; the game never stops for it.
namespace support {

// Where a log's files go: their folder, and where this user's rows go
// instead when that folder cannot be created or written.
struct LogPlace {
    LogPlace(std::filesystem::path folder, std::optional<std::filesystem::path> fallback = std::nullopt)
        : dir(std::move(folder)), fallback_dir(std::move(fallback)) {}

    std::filesystem::path dir;
    std::optional<std::filesystem::path> fallback_dir;
};

class AppendLog {
public:
    // what: how reports name the log ("session log"). A side file, which a
    // rewrite may replace (support/log_file.h), names the lock file beside it
    // that its appends hold: side_lock_name.
    AppendLog(std::string file_name, std::string header, LogPlace place, std::string what,
              std::string side_lock_name = {});

    // Makes the folder the rows go to. When the first folder cannot be made
    // or written, the fallback takes over for the rest of the run, said
    // once on stderr. False, reported, when no folder can be made.
    bool prepare();

    // Appends one line (a CSV row ending in CR LF); the first line of a new
    // file comes after the header. True when it landed.
    bool append(std::string_view line);

    // The file that rows go to now.
    std::filesystem::path path() const;

private:
    std::optional<std::filesystem::path> _folder_for_rows(std::string& failure);
    void _switch_to_fallback(std::string_view reason);

    std::string file_name_;
    std::string header_line_;
    LogPlace place_;
    std::string what_;
    std::string side_lock_name_;
    bool in_fallback_ = false;
};

}  // namespace support
