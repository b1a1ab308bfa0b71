#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include "game/report_files.h"
#include "os/posix_io.h"

namespace game {

LogRead read_regular_file(const std::filesystem::path& file, bool through_link, std::vector<char>& buffer,
                          const std::function<void(std::string_view)>& on_bytes) {
    // Not blocking: a pipe put in the log's place would wait for a writer for ever.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (through_link ? 0 : O_NOFOLLOW));
    if (fd < 0) return errno == ELOOP ? LogRead::outside : errno == ENOENT ? LogRead::missing : LogRead::unreadable;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return LogRead::not_regular;
    }
    LogRead result = LogRead::read;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) result = LogRead::unreadable;
        if (got <= 0) break;
        on_bytes(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
    ::close(fd);
    return result;
}

std::optional<std::string> write_new_file(const std::filesystem::path& path, std::string_view text,
                                          bool private_file) {
    std::random_device random;
    for (int tries = 0; tries < 8; ++tries) {
        // A name no one can have put there before: made here, never opened through a link.
        std::string name = ".";
        name += path.filename().string();
        name += '.';
        name += std::to_string(random());
        name += ".tmp";
        const std::filesystem::path temp = path.parent_path() / name;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              private_file ? 0600 : 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return std::strerror(errno);
        if (!private_file) os::posix_io::share_with_folder(fd, path.parent_path());
        int error = os::posix_io::write_all(fd, text) ? 0 : errno;
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
        if (error == 0) return std::nullopt;
        ::unlink(temp.c_str());
        return std::strerror(error);
    }
    return std::strerror(EEXIST);
}

std::optional<std::filesystem::path> private_page_place(std::string_view file_name) {
    // The runtime folder is this user's alone (made by the login, mode 0700).
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime != nullptr && runtime[0] == '/' && ::lstat(runtime, &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::getuid() && (info.st_mode & 077) == 0) {
        return std::filesystem::path(runtime) / file_name;
    }
    // The temporary folder is everyone's: a new file of a name of its own,
    // made private, which the page then replaces.
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) return std::nullopt;
    const std::filesystem::path name(file_name);
    std::string place = (temp / name.stem()).string() + "_XXXXXX" + name.extension().string();
    const int fd = ::mkstemps(place.data(), static_cast<int>(name.extension().string().size()));
    if (fd < 0) return std::nullopt;
    ::close(fd);
    return std::filesystem::path(place);
}

}  // namespace game
