#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "logs/append_log.h"

// A device's side of its centre: the pairing, kept beside the device's logs
// (the centre's address, this device's id and token, in a file only its
// user reads), and the sending of the rows its logs hold that the centre has
// not acknowledged (centre/outbox.h), in batches, again and again with a
// growing wait while the centre cannot be reached; and the residents' list,
// which follows the centre's.
namespace centre {

inline constexpr std::string_view LINK_FILE = "ondari_centre_link.txt";

struct Link {
    std::string url;     // http://host:port or https://host:port
    std::string device;  // the centre's id of this device
    std::string token;
    std::string origin;  // this folder's own id, kept across pairings, for the session rows' ids
};

std::optional<Link> load_link(const std::filesystem::path& folder);

// Trades the code at the centre for a token and keeps the link; the
// problem, in a line, when it did not.
std::optional<std::string> pair_with_centre(const std::filesystem::path& folder, const std::string& url,
                                            std::string_view code);

struct Sent {
    std::size_t rows = 0;     // taken by the centre in this round
    std::size_t skipped = 0;  // rows the centre would not take, passed over
    bool done = false;        // nothing waits any more
    std::string problem;      // why not, when not done
};

// Sends every row that waits, batch by batch, the outbox moved on after
// each batch the centre acknowledges; stops between batches once *stop.
Sent send_waiting_rows(const std::filesystem::path& folder, std::string_view game_key, const Link& link,
                       const std::atomic<bool>* stop = nullptr);

// Tells the centre the residents this device added, then makes the list at
// place follow the centre's (centre/resident_copy.h) and keeps its answer
// as the copy beside the logs; the problem, in a line, when it could not.
std::optional<std::string> follow_centre_residents(const logs::LogPlace& place, std::string_view game_key,
                                                   const Link& link);

// The wait after the given number of failed rounds in a row: 5 s, doubled
// each time, at most an hour.
int retry_seconds(int failures);

// Sends in a thread of its own while it lives: at once, then every minute,
// or after retry_seconds when the centre could not be reached; and within
// SESSION_LOOK_SECONDS of a session row written.
inline constexpr int SESSION_LOOK_SECONDS = 3;

class DeviceSender {
public:
    // With residents: the list there follows the centre's after each round.
    DeviceSender(std::filesystem::path folder, std::string game_key, Link link,
                 std::optional<logs::LogPlace> residents = std::nullopt);
    ~DeviceSender();
    DeviceSender(const DeviceSender&) = delete;
    DeviceSender& operator=(const DeviceSender&) = delete;

private:
    void _run();

    std::filesystem::path folder_;
    std::string game_key_;
    Link link_;
    std::optional<logs::LogPlace> residents_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

}  // namespace centre
