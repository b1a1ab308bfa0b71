#pragma once

// Makes this test program's calls of link() and renameat2() fail the way
// they do on file systems without hard links (FAT, exFAT) or without a
// rename that refuses to replace, where no such file system can be mounted.
// The calls are replaced for the whole program (file_system_faults.cpp);
// a NoHardLinks object turns the faults on for its scope, forked children
// included.
namespace file_system_faults {

enum class Missing { hard_links, hard_links_and_noreplace_rename };

class NoHardLinks {
public:
    explicit NoHardLinks(Missing what);
    ~NoHardLinks();
    NoHardLinks(const NoHardLinks&) = delete;
    NoHardLinks& operator=(const NoHardLinks&) = delete;
};

// How many link() calls were refused so far (to show the fault took effect).
int refused_links();

}  // namespace file_system_faults
