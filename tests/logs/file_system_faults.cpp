#include "file_system_faults.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<bool> refuse_links{false};
std::atomic<bool> refuse_noreplace{false};
std::atomic<int> refused{0};

}  // namespace

// The program's own definitions come before the C library's: every call of
// link() and renameat2() in this test program lands here.
extern "C" int link(const char* from, const char* to) noexcept {
    if (refuse_links) {
        refused += 1;
        errno = EPERM;  // what vfat answers
        return -1;
    }
    return static_cast<int>(::syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) noexcept {
    if (refuse_noreplace && flags != 0) {
        errno = EINVAL;  // what a file system without RENAME_NOREPLACE answers
        return -1;
    }
    return static_cast<int>(::syscall(SYS_renameat2, from_dir, from, to_dir, to, flags));
}

namespace file_system_faults {

NoHardLinks::NoHardLinks(Missing what) {
    refuse_links = true;
    refuse_noreplace = what == Missing::hard_links_and_noreplace_rename;
}

NoHardLinks::~NoHardLinks() {
    refuse_links = false;
    refuse_noreplace = false;
}

int refused_links() { return refused; }

}  // namespace file_system_faults
