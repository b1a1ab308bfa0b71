/*
 * Turns an answered question into a CSV row and appends it to the game's own file in the log
 * folder. The file is opened and closed again for each row, so no descriptor is held between
 * answers. A failure is reported on stderr and the row is given up; append returns nothing to its
 * caller.
 */
#include "support/answer_logger.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

#include "support/shared_session_logger.h"

namespace support {

namespace {

// Writes the whole text with one call where the system allows; with O_APPEND
// that call puts it at the end in one piece.
bool write_whole(int fd, std::string_view text) {
    // A call may take only part of the text, so the rest is offered again. An interrupted call is
    // repeated, and a result of zero counts as failure, which keeps the loop from running forever.
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

// Works in whole numbers, so there is no rounding: 137 gives "13.7" and 5 gives "0.5". A negative
// time becomes "0.0".
std::string tenths_text(long long tenths) {
    if (tenths < 0) tenths = 0;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string answer_log_line(std::string_view game_key, const AnswerRecord& r) {
    std::string options;
    for (const std::string& option : r.options) {
        if (!options.empty()) options += ANSWER_OPTIONS_SEPARATOR;
        options += option;
    }
    const std::string fields[] = {std::string(game_key), r.started_at, r.answered_at, std::to_string(r.level),
                                  std::to_string(r.question), r.person, r.mood, options, r.chosen,
                                  r.correct ? "1" : "0", tenths_text(r.tenths)};
    std::string line;
    for (const std::string& field : fields) {
        if (!line.empty()) line += ',';
        line += csv_field(field);
    }
    return line + "\r\n";
}

AnswerLogger::AnswerLogger(std::string game_key, std::filesystem::path log_dir)
    : game_key_(std::move(game_key)), log_dir_(std::move(log_dir)) {}

std::filesystem::path AnswerLogger::log_path() const {
    return log_dir_ / (game_key_ + std::string(ANSWER_LOG_SUFFIX));
}

void AnswerLogger::append(const AnswerRecord& record) {
    const std::filesystem::path path = log_path();
    const std::string row = answer_log_line(game_key_, record);
    std::error_code ignored;
    // The error is ignored because a missing folder makes the open below fail, and that is
    // reported.
    std::filesystem::create_directories(log_dir_, ignored);
    // The row that creates the file carries the header, in the same write.
    std::string text = std::string(ANSWER_LOG_HEADER) + "\r\n" + row;
    // O_EXCL lets only one process create the file; another that comes later gets EEXIST and
    // appends its row without the header.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        text = row;
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    if (fd < 0) {
        std::cerr << "ondari: cannot open the answer log " << path.string() << ": " << std::strerror(errno) << std::endl;
        return;
    }
    const bool written = write_whole(fd, text);
    // Saved before close, which may overwrite errno.
    const int error = errno;
    // close comes first in the test so that the descriptor is released even after a failed write.
    // Its own result counts too, since some file systems report a write error only then.
    if (::close(fd) != 0 || !written) {
        std::cerr << "ondari: cannot write the answer log " << path.string() << ": "
                  << std::strerror(written ? errno : error) << std::endl;
        return;
    }
    // Reached only when both the write and the close succeeded; the callback may be left unset.
    if (after_row_written) after_row_written();
}

}  // namespace support
