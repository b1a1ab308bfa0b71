/*
 * Replaces, removes and reads small files through POSIX calls. Both replace functions go through
 * one helper that writes a sibling temporary file, flushes it, renames it over the target and then
 * flushes the directory. The order matters: renaming before the data is flushed could leave the
 * new name on disk with incomplete content after a power cut.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os/durable_file.h"
#include "os/posix_io.h"

namespace os::durable_file {

namespace {

using posix_io::write_all;

std::string reason_of(int error) { return std::strerror(error); }

std::filesystem::path directory_of(const std::filesystem::path& path) {
    // A bare name such as "list.csv" has an empty parent, which open() would reject, so it becomes
    // ".".
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

bool sync_directory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int result = ::fsync(fd);
    // Some file systems cannot sync a directory at all; their entries are
    // as safe as they get.
    if (result != 0 && (errno == EINVAL || errno == ENOTSUP || errno == EROFS)) result = 0;
    ::close(fd);
    return result == 0;
}

namespace {

std::optional<std::string> replace_with_mode(const std::filesystem::path& path, std::string_view text, bool shared) {
    const std::filesystem::path temp = path.string() + ".tmp";
    // A temporary file left by a cut may have other permissions: start anew.
    if (!shared) ::unlink(temp.c_str());
    // The mode counts only when open() creates the file, which is why the private case unlinks any
    // leftover first; the umask can still narrow 0666.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, shared ? 0666 : 0600);
    if (fd < 0) return reason_of(errno);
    if (shared) posix_io::share_with_folder(fd, directory_of(path));
    // Holds the first failure, since the later close() and unlink() may overwrite errno.
    int error = 0;
    if (!write_all(fd, text) || ::fdatasync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return reason_of(error);
    }
    if (!sync_directory(directory_of(path))) return reason_of(errno);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> replace(const std::filesystem::path& path, std::string_view text) {
    return replace_with_mode(path, text, true);
}

std::optional<std::string> replace_private(const std::filesystem::path& path, std::string_view text) {
    return replace_with_mode(path, text, false);
}

bool remove(const std::filesystem::path& path) {
    // A file already gone still gets the directory sync, so an earlier removal reaches the disk
    // too.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    return sync_directory(directory_of(path));
}

std::optional<std::string> read(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        // Zero bytes means end of file, so an empty file gives an empty string, not nullopt.
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

}  // namespace os::durable_file
