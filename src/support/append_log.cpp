#include "support/append_log.h"

#include <iostream>
#include <set>

#include "support/log_file.h"

namespace support {

namespace {

using log_file::Failure;
using log_file::Status;

void report(std::string_view text) { std::cerr << "ondari: " << text << std::endl; }

}  // namespace

AppendLog::AppendLog(std::string file_name, std::string header, LogPlace place, std::string what,
                     std::string side_lock_name)
    : file_name_(std::move(file_name)),
      header_line_(std::move(header) + "\r\n"),
      place_(std::move(place)),
      what_(std::move(what)),
      side_lock_name_(std::move(side_lock_name)) {}

std::filesystem::path AppendLog::path() const {
    return (in_fallback_ ? *place_.fallback_dir : place_.dir) / file_name_;
}

void AppendLog::_switch_to_fallback(std::string_view reason) {
    in_fallback_ = true;
    // Said once for the folder, however many logs of the game live there.
    static std::set<std::string> announced;
    if (!announced.insert(place_.dir.string()).second) return;
    report(place_.dir.string() + " cannot be written (" + std::string(reason) + "); the logs are kept in " +
           place_.fallback_dir->string());
}

std::optional<std::filesystem::path> AppendLog::_folder_for_rows(std::string& failure) {
    if (!in_fallback_) {
        // Made afresh every time: someone may have removed it while the game ran.
        const Status made = log_file::make_directories(place_.dir);
        if (!place_.fallback_dir) {
            if (made.ok()) return place_.dir;
            failure = "cannot create the folder " + place_.dir.string() + ": " + made.reason;
            return std::nullopt;
        }
        if (made.ok() && log_file::can_write_in(place_.dir)) return place_.dir;
        _switch_to_fallback(made.ok() ? "no permission" : made.reason);
    }
    const Status made = log_file::make_directories(*place_.fallback_dir);
    if (made.ok()) return place_.fallback_dir;
    failure = "cannot create the folder " + place_.fallback_dir->string() + ": " + made.reason;
    return std::nullopt;
}

bool AppendLog::prepare() {
    std::string failure;
    if (_folder_for_rows(failure)) return true;
    report("the " + what_ + " " + failure);
    return false;
}

bool AppendLog::append(std::string_view line) {
    Status status;
    for (int round = 0; round < 3; ++round) {
        if (!_folder_for_rows(status.reason)) {
            status.failure = Failure::other;
            break;
        }
        const std::filesystem::path file = path();
        // A rewrite of a side file waits for this row, and this row for it.
        // Without the lock file (no resident was ever added here) the row
        // goes in all the same.
        log_file::HeldLock side_lock;
        if (!side_lock_name_.empty()) {
            Status ignored;
            side_lock = log_file::lock_side_files(file.parent_path() / side_lock_name_, false, ignored);
        }
        // A file made by another copy between our two steps is appended to;
        // one removed between them is made again.
        for (int tries = 0; tries < 3; ++tries) {
            status = log_file::append_to_existing(file, line);
            if (status.failure != Failure::missing) break;
            status = log_file::create_with(file, header_line_ + std::string(line));
            if (status.failure != Failure::exists) break;
        }
        if (status.ok()) return true;
        // The folder went away under us: made again in the next round.
        if (status.failure == Failure::missing) continue;
        if (status.failure != Failure::denied || in_fallback_ || !place_.fallback_dir) break;
        _switch_to_fallback(status.reason);
    }
    report("a row of the " + what_ + " " + path().string() + " is lost: " + status.reason);
    return false;
}

}  // namespace support
