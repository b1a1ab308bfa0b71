#pragma once

#include <filesystem>
#include <optional>

// A lock that tells a running copy of the game from one that has ended: the
// copy holds it while it has something of its own in a shared folder (its
// journal), and the system lets it go when the copy ends, however it ends.
// One file per platform: flock on POSIX (owner_lock_posix.cpp), a file
// opened without sharing on Windows (owner_lock_windows.cpp).
namespace logs {

class OwnerLock {
public:
    // Takes the lock at path, making the file when it is missing, without
    // waiting: absent when another process (or another lock of this one)
    // holds it, or when the file cannot be made.
    static std::optional<OwnerLock> take(const std::filesystem::path& path);

    OwnerLock(OwnerLock&& other) noexcept;
    OwnerLock& operator=(OwnerLock&& other) noexcept;
    OwnerLock(const OwnerLock&) = delete;
    OwnerLock& operator=(const OwnerLock&) = delete;
    // Lets go and removes the file.
    ~OwnerLock();

private:
#ifdef _WIN32
    using Handle = void*;
#else
    using Handle = int;
#endif
    OwnerLock(std::filesystem::path path, Handle handle) : path_(std::move(path)), handle_(handle) {}
    void _release();

    std::filesystem::path path_;
    Handle handle_;
    bool held_ = true;
};

}  // namespace logs
