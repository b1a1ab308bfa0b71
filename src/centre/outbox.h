#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// What a device still owes its centre: the rows of its own logs past the
// point the centre last acknowledged. The logs stay exactly as they are;
// beside them the outbox file keeps, for each log, how many of its bytes
// are acknowledged, replaced whole after each answer of the centre. A row
// sent whose answer was lost is sent again, and the centre takes it once.
namespace centre {

inline constexpr std::string_view OUTBOX_FILE = "ondari_centre_outbox.txt";

// How far the centre has acknowledged a log: its bytes, and a hash of the
// line that ends there, so that a log rewritten since (a resident renamed
// in its rows from before ids) is sent again from its start; the centre
// takes each row once all the same.
struct Sent_up_to {
    std::uint64_t offset = 0;
    std::string last_line;  // hex of the hash of the line that ends at offset
};
using Outbox = std::map<std::string, Sent_up_to>;  // by log file name
Outbox load_outbox(const std::filesystem::path& folder);
bool save_outbox(const std::filesystem::path& folder, const Outbox& outbox);

enum class LogKind { session, answer, player };

// Maps a resident's id in this device's list to the centre's id (through
// the name, which only the residents' list and its endpoint ever hold);
// nothing for a person no longer on the list.
using ResidentMap = std::function<std::optional<std::string>(std::string_view local_id)>;

struct Pending {
    std::string batch;         // the batch's text, one line a row
    std::size_t rows = 0;      // rows in it
    std::size_t skipped = 0;   // rows the centre would not take (from before ids, damaged)
    Sent_up_to end;            // what is acknowledged once the centre takes it
};

// Where to go on in the log at path: from `sent`, or from the start when the
// line that ended there is not there any more.
std::uint64_t resume_offset(const std::filesystem::path& path, const Sent_up_to& sent);

// The next rows of the log at path past offset (the header, at offset 0,
// passed over), up to max_rows whole lines; a session row is given an id
// made from origin, the log's name and its offset, so a row sent again has
// the same one.
Pending next_rows(const std::filesystem::path& path, LogKind kind, std::uint64_t offset, std::string_view origin,
                  const ResidentMap& residents, std::size_t max_rows);

}  // namespace centre
