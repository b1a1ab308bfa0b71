#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The report program's own files: the logs it reads, which may hold anything
// anyone put in the folder, and the page it writes, which holds residents'
// names. One file per platform for what the system does
// (report_files_posix.cpp, report_files_windows.cpp).
namespace game {

enum class LogRead {
    read,         // read to its end
    missing,      // no such file: no log yet
    outside,      // a link to something outside the log folder: not read
    not_regular,  // a pipe, a device, a folder: not read
    unreadable,   // could not be opened, or not read to its end
};

// Hands the bytes of file, a log in folder, to on_bytes a buffer at a time.
LogRead read_log_file(const std::filesystem::path& file, const std::filesystem::path& folder, std::vector<char>& buffer,
                      const std::function<void(std::string_view)>& on_bytes);

// The platform's part of it: opens file only when it is a regular file,
// never waiting on a pipe; through_link: file is a link already checked
// (any other link met on the way is not followed).
LogRead read_regular_file(const std::filesystem::path& file, bool through_link, std::vector<char>& buffer,
                          const std::function<void(std::string_view)>& on_bytes);

// Puts text at path as a new file made beside it and renamed over whatever
// stands there: a link planted at path is replaced, never written through.
// private_file: readable by this user alone; else as the user's files are
// made. The reason it failed, or nothing.
std::optional<std::string> write_new_file(const std::filesystem::path& path, std::string_view text,
                                          bool private_file);

// Where the page goes when no log folder takes it: ondari_report.html in the
// user's own runtime folder, or else a new file, private, of a name of its
// own in the temporary folder. Nothing when neither can be had.
std::optional<std::filesystem::path> private_page_place(std::string_view file_name);

}  // namespace game
