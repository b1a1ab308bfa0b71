#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "logs/log_file.h"
#include "os/durable_file.h"
#include "os/posix_io.h"

namespace logs::log_file {

namespace {

using os::posix_io::write_all;

Failure failure_of(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return Failure::denied;
        case ENOENT:
            return Failure::missing;
        case EEXIST:
            return Failure::exists;
        default:
            return Failure::other;
    }
}

Status status_of(int error) { return {failure_of(error), std::strerror(error)}; }


// Holds an open file's lock for one scope. Where the file system has no
// locks the rows still go in, each with one append.
class FileLock {
public:
    explicit FileLock(int fd) : fd_(fd) {
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FileLock() { ::flock(fd_, LOCK_UN); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

// True when text stands on a line of its own in the file's last
// PRESENT_WINDOW bytes (a journal's row that went in before its copy ended).
bool present_near_end(int fd, off_t size, std::string_view text) {
    const off_t from = std::max<off_t>(0, size - PRESENT_WINDOW - static_cast<off_t>(text.size()));
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    std::size_t got = 0;
    while (got < tail.size()) {
        const ssize_t n = ::pread(fd, tail.data() + got, tail.size() - got, from + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    for (std::size_t at = tail.find(text); at != std::string::npos; at = tail.find(text, at + 1)) {
        if ((at == 0 && from == 0) || (at > 0 && tail[at - 1] == '\n')) return true;
    }
    return false;
}

// Appends text under the file's lock and syncs it; on failure the bytes it
// managed to write are cut off again, so only whole rows stay. Returns 0 or
// an errno.
int append_locked(int fd, bool readable, std::string_view text, bool unless_present) {
    const FileLock lock(fd);
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (regular && readable && unless_present && present_near_end(fd, info.st_size, text)) return 0;
    std::string piece;
    if (regular && readable && info.st_size > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') piece = "\r\n";
    }
    piece += text;
    // A character device (/dev/full, a terminal) has nothing to sync.
    if (write_all(fd, piece) && (!regular || ::fdatasync(fd) == 0)) return 0;
    const int error = errno;
    if (regular) {
        while (::ftruncate(fd, info.st_size) != 0 && errno == EINTR) {
        }
    }
    return error;
}

int close_checked(int fd) { return ::close(fd) == 0 ? 0 : errno; }

// Where a create at path lands: path itself, or the end of the chain of
// symbolic links that starts there. Absent when path leads to something
// that exists (or a chain too long to follow).
struct Target {
    std::filesystem::path path;
    Status status;
};

Target creation_target(std::filesystem::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) return {path, {}};
            return {path, status_of(errno)};
        }
        if (!S_ISLNK(info.st_mode)) return {path, {Failure::exists, std::strerror(EEXIST)}};
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) return {path, {Failure::other, error.message()}};
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return {path, status_of(ELOOP)};
}

std::string hidden_name_beside(const std::filesystem::path& path) {
    static std::mt19937 random{std::random_device{}()};
    // Appended piece by piece: GCC 12 at -O3 misreads `"." + std::string`
    // as an overlapping copy (-Wrestrict).
    std::string name(1, '.');
    name += path.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '.';
    name += std::to_string(random());
    return (path.parent_path() / name).string();
}

// Held on a hidden file from its making until it is gone, so that a copy
// starting meanwhile leaves it alone; one left by a copy that ended is
// free, and is taken over (support/leftovers.h).
class HiddenHold {
public:
    explicit HiddenHold(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX | LOCK_NB);
    }
    ~HiddenHold() {
        if (fd_ >= 0) ::close(fd_);
    }
    HiddenHold(const HiddenHold&) = delete;
    HiddenHold& operator=(const HiddenHold&) = delete;

private:
    int fd_;
};

// The last resort where a file system can neither link nor rename without
// replacing: the real file is created empty and then written under its lock.
// Another copy can find it empty in between; nothing better is possible there.
Status create_in_place(const std::filesystem::path& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return status_of(errno);
    os::posix_io::share_with_folder(fd, path.parent_path());
    int error = 0;
    bool written_by_us = false;
    {
        const FileLock lock(fd);
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_size == 0) {
            written_by_us = true;
            if (!write_all(fd, text) || ::fdatasync(fd) != 0) {
                error = errno;
                while (::ftruncate(fd, 0) != 0 && errno == EINTR) {
                }
                // Gone again rather than left empty: an empty file would
                // take every later row without a header.
                ::unlink(path.c_str());
            }
        }
    }
    const int close_error = close_checked(fd);
    if (!written_by_us) return {Failure::exists, std::strerror(EEXIST)};
    if (error == 0) error = close_error;
    if (error == 0 && !os::durable_file::sync_directory(path.parent_path())) error = errno;
    return error == 0 ? Status{} : Status{Failure::other, std::strerror(error)};
}

// Puts the finished file at `temp` in place under `path` unless something
// is there already: a hard link where the file system has them, a rename
// that refuses to replace where it has not (FAT, exFAT). 0, EEXIST, or the
// errno of the failure; ENOTSUP when neither works here.
int publish(const std::string& temp, const std::filesystem::path& path) {
    if (::link(temp.c_str(), path.c_str()) == 0) return 0;
    const int link_error = errno;
    if (link_error != EPERM && link_error != ENOTSUP && link_error != EOPNOTSUPP && link_error != ENOSYS &&
        link_error != EMLINK) {
        return link_error;
    }
#if defined(__linux__)
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int rename_error = errno;
    if (rename_error != EINVAL && rename_error != ENOSYS && rename_error != ENOTSUP &&
        rename_error != EOPNOTSUPP) {
        return rename_error;
    }
#endif
    return ENOTSUP;
}

// Syncs the folder that holds path, so that a new name in it survives a
// power cut. Some file systems refuse to sync a folder; the file is synced
// all the same.
void sync_folder_of(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Status make_directories(const std::filesystem::path& dir) {
    // The folders about to be made, outermost first.
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    for (std::filesystem::path at = dir; !at.empty() && !std::filesystem::exists(at, error); at = at.parent_path()) {
        missing.insert(missing.begin(), at);
        if (at == at.parent_path()) break;
    }
    std::filesystem::create_directories(dir, error);
    if (error) {
        // A link that leads nowhere would read "File exists": say what it is.
        for (const std::filesystem::path& at : missing) {
            std::error_code ignored;
            if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ignored))) continue;
            return {Failure::other, at.string() + " is a link to " + std::filesystem::read_symlink(at, ignored).string() +
                                        ", which does not exist"};
        }
        return {failure_of(error.value()) == Failure::denied ? Failure::denied : Failure::other, error.message()};
    }
    // Each new folder's name reaches the disk in its parent.
    for (const std::filesystem::path& made : missing) {
        const int fd = ::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            os::posix_io::share_with_folder(fd, made.parent_path());
            ::close(fd);
        }
        if (!os::durable_file::sync_directory(made.parent_path())) return {Failure::other, std::strerror(errno)};
    }
    return {};
}

bool can_write_in(const std::filesystem::path& dir) {
    return ::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

Status create_with(const std::filesystem::path& path, std::string_view text) {
    const Target target = creation_target(path);
    if (!target.status.ok()) return target.status;

    // The text goes into a hidden file beside the log first, created like
    // any new file (0666 less the umask), and appears under the log's name
    // only when it is all there.
    std::string temp;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 16; ++tries) {
        temp = hidden_name_beside(target.path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return status_of(errno);
    }
    if (fd < 0) return status_of(EEXIST);
    os::posix_io::share_with_folder(fd, target.path.parent_path());
    const HiddenHold hold(temp);
    int error = write_all(fd, text) && ::fdatasync(fd) == 0 ? 0 : errno;
    const int close_error = close_checked(fd);
    if (error == 0) error = close_error;
    if (error != 0) {
        ::unlink(temp.c_str());
        // A full disk is no reason to think the file is there.
        return {error == EEXIST ? Failure::other : failure_of(error), std::strerror(error)};
    }

    const int published = publish(temp, target.path);
    ::unlink(temp.c_str());
    if (published == ENOTSUP) return create_in_place(target.path, text);
    if (published != 0) return status_of(published);
    // The new name (and the hidden one gone) reach the disk as well.
    if (!os::durable_file::sync_directory(target.path.parent_path())) return {Failure::other, std::strerror(errno)};
    return {};
}

Status append_to_existing(const std::filesystem::path& path, std::string_view text, bool unless_present) {
    bool readable = true;
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        // A file we may write but not read: append without looking at its end.
        readable = false;
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    if (fd < 0) return status_of(errno);
    int error = append_locked(fd, readable, text, unless_present);
    const int close_error = close_checked(fd);
    if (error == 0) error = close_error;
    if (error == 0) return {};
    // A failed write of an existing file never means "missing" or "exists".
    const Failure failure = failure_of(error);
    return {failure == Failure::denied ? Failure::denied : Failure::other, std::strerror(error)};
}

HeldLock lock_side_files(const std::filesystem::path& path, bool create, Status& status) {
    int fd = ::open(path.c_str(), O_RDWR | (create ? O_CREAT : 0) | O_CLOEXEC, 0666);
    if (fd >= 0) os::posix_io::share_with_folder(fd, path.parent_path());
    // A folder this user may read but not write: the lock file made by
    // another user still locks.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        status = status_of(errno);
        return {};
    }
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    return HeldLock([fd] {
        ::flock(fd, LOCK_UN);
        ::close(fd);
    });
}

Status replace_file(const std::filesystem::path& path, const std::function<bool(const TextSink& write)>& produce) {
    std::string temp;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 16; ++tries) {
        temp = hidden_name_beside(path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return status_of(errno);
    }
    if (fd < 0) return status_of(EEXIST);
    const HiddenHold hold(temp);
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    os::posix_io::share_with_folder(fd, path.parent_path());

    int error = 0;
    const TextSink write = [&](std::string_view text) {
        if (error == 0 && !write_all(fd, text)) error = errno;
        return error == 0;
    };
    const bool produced = produce(write);
    if (error == 0 && !produced) error = ECANCELED;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    const int close_error = close_checked(fd);
    if (error == 0) error = close_error;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        const Failure failure = failure_of(error);
        return {failure == Failure::denied ? Failure::denied : Failure::other,
                error == ECANCELED ? "the file as it was could not be read" : std::strerror(error)};
    }
    sync_folder_of(path);
    return {};
}

}  // namespace logs::log_file
