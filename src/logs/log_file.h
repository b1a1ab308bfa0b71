#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

// The operating system's side of a log file that only ever grows by whole
// rows: the few calls whose form differs between systems. log_file_posix.cpp
// implements them for Linux and macOS; a Windows file sits beside it. The
// rules (one header, whole rows, where to fall back) live in append_log.cpp.
namespace logs::log_file {

enum class Failure {
    none,
    missing,  // no file at the path (append only)
    exists,   // the file is there already: another copy made it first (create only)
    denied,   // this user cannot write there: permissions, a read-only disk
    other,    // anything else: a full disk, an I/O error
};

struct Status {
    Failure failure = Failure::none;
    std::string reason;  // for the report, empty on success

    bool ok() const { return failure == Failure::none; }
};

// Creates dir and its missing parents, each synced into its parent; an
// existing directory is no error.
Status make_directories(const std::filesystem::path& dir);

// True when this user can create files in dir.
bool can_write_in(const std::filesystem::path& dir);

// Makes a new file at path holding text, in one step that another copy of
// the game cannot see half done: the file appears with all of text or not
// at all, with the mode an ordinary create would give (the umask counts).
// The file is synced before it appears and its directory after, so once
// this returns a power cut cannot take it. A link at path whose target is
// missing makes the target. `exists` when something is already at path.
Status create_with(const std::filesystem::path& path, std::string_view text);

// Appends text to the existing file at path as one piece, while holding the
// file's lock against other copies of the game. When the file does not end
// with a line end (a row torn earlier), text goes on a line of its own. When
// the text cannot be written whole, what part of it was written is taken
// back, so the file never keeps a torn row of ours. The text is synced to
// the disk before the file is let go. `missing` when there is no file.
//
// unless_present: a text that already stands on a line of its own near the
// file's end (the last 64 KiB) is not written again; for rows kept in a
// journal, which may have gone in just before their copy ended.
Status append_to_existing(const std::filesystem::path& path, std::string_view text, bool unless_present = false);

// How far back unless_present looks.
inline constexpr long long PRESENT_WINDOW = 64 * 1024;

// A lock held until the object goes: releasing it closes its file.
class HeldLock {
public:
    HeldLock() = default;
    explicit HeldLock(std::function<void()> release) : release_(std::move(release)) {}
    HeldLock(HeldLock&& other) noexcept : release_(std::exchange(other.release_, nullptr)) {}
    HeldLock& operator=(HeldLock&& other) noexcept {
        if (this != &other) {
            unlock();
            release_ = std::exchange(other.release_, nullptr);
        }
        return *this;
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() { unlock(); }

    bool held() const { return static_cast<bool>(release_); }
    void unlock() {
        if (auto release = std::exchange(release_, nullptr)) release();
    }

private:
    std::function<void()> release_;
};

// Waits for the lock in the file at path that every writer of a folder's
// side files takes: appenders for one row, a rewrite for all of its work.
// The lock lives in a file of its own, never removed, so that a rewrite can
// put a new file where the appenders write. The residents' list makes the
// file (create) before there is anything to rewrite; an appender finds it
// missing where no resident was ever added, and then needs no lock. Where
// the file system keeps no locks the lock is "held" all the same. Not held,
// with the reason, when the file cannot be opened.
HeldLock lock_side_files(const std::filesystem::path& path, bool create, Status& status);

// Puts a new version of the file at path in its place whole, so that a power
// cut leaves the old file or the new one, never a mix: `produce` writes the
// new text through the sink it is given into a hidden file beside path;
// when it returns true and every write landed, that file is synced, renamed
// over path and the folder synced. Otherwise it is removed and path stays as
// it was. The new file keeps the old one's permissions.
using TextSink = std::function<bool(std::string_view text)>;
Status replace_file(const std::filesystem::path& path, const std::function<bool(const TextSink& write)>& produce);

}  // namespace logs::log_file
