#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "logs/owner_lock.h"
#include "os/posix_io.h"

namespace logs {

std::optional<OwnerLock> OwnerLock::take(const std::filesystem::path& path) {
    // A lock file removed and made anew between our open and our lock is
    // another file: the lock counts only while the name still leads to it.
    for (int tries = 0; tries < 4; ++tries) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // Another user's lock file that this one may only read locks all the same.
        if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        os::posix_io::share_with_folder(fd, path.parent_path());
        int locked;
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            ::close(fd);
            return std::nullopt;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            return OwnerLock(path, fd);
        }
        ::close(fd);
    }
    return std::nullopt;
}

void OwnerLock::_release() {
    // Removed while still held, so that nobody takes the name's lock in between.
    ::unlink(path_.c_str());
    ::close(handle_);
}

}  // namespace logs
