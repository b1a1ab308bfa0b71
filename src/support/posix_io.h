#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

// What the POSIX files of this folder share: a write that takes all of its
// text. Included by *_posix.cpp files only.
namespace support::posix_io {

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

}  // namespace support::posix_io
