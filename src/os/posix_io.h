#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>

// What the POSIX files share: a write that takes all of its text, and the
// permissions of a file made in a folder that several users share. Included
// by *_posix.cpp files only.
namespace os::posix_io {

// Writes all of text; false with errno set when the system takes less.
inline bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A folder several users share: its group may write in it, everyone else
// may not (a folder such as /tmp is not shared with its group this way).
inline bool is_shared_folder(const struct stat& folder) {
    return S_ISDIR(folder.st_mode) && (folder.st_mode & S_IWGRP) != 0 && (folder.st_mode & S_IWOTH) == 0;
}

// Gives a file just made in dir (open as fd) to dir's group, readable and
// writable by it, when dir is a shared folder: whatever this user's umask,
// every user of the folder can then open its logs, lists and locks. A
// setgid folder gives its group by itself; elsewhere the group is set where
// this user belongs to it. Nothing happens in a folder of one user.
inline void share_with_folder(int fd, const std::filesystem::path& dir) {
    struct stat folder {}, file {};
    const std::filesystem::path at = dir.empty() ? std::filesystem::path(".") : dir;
    if (::stat(at.c_str(), &folder) != 0 || !is_shared_folder(folder) || ::fstat(fd, &file) != 0) return;
    if (file.st_uid != ::geteuid()) return;  // another user's file: theirs to share
    if (file.st_gid != folder.st_gid && ::fchown(fd, static_cast<uid_t>(-1), folder.st_gid) != 0) {
        // Not in the folder's group: the group bits still reach the group the file has.
    }
    const mode_t mode = file.st_mode & 07777;
    const mode_t shared = mode | S_IRGRP | S_IWGRP | (S_ISDIR(file.st_mode) ? S_IXGRP : 0);
    if (shared != mode) ::fchmod(fd, shared);
}

}  // namespace os::posix_io
