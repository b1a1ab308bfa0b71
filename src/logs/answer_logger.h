#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "logs/answer_log_format.h"
#include "logs/append_log.h"

// Appends one row per answered question to the game's answer log, beside
// the session log and kept by the same rules.
namespace logs {

struct AnswerRecord {
    std::string started_at;   // the session's, as its session row writes it
    std::string answered_at;  // local time text
    int level = 0;            // 1-based
    int question = 0;         // 1-based
    std::string person;
    std::string mood;                  // the key of the mood shown
    std::vector<std::string> options;  // the keys offered, in button order
    std::string chosen;
    bool correct = false;
    long long tenths = 0;  // from the question appearing to the answer
    std::string player;    // the resident's id; empty for a guest
    std::string session = {};  // the session's id
    int strength = 100;        // of the face shown, whole percent
    std::string mode = std::string(ANSWER_MODE_TRAINING);
};

// The row as it lands in the file, CR LF included.
std::string answer_log_line(std::string_view game_key, const AnswerRecord& record);

// Tenths of a second as "12.3"; a negative span (the clock was set back) is 0.0.
std::string tenths_text(long long tenths);

class AnswerLogger {
public:
    AnswerLogger(std::string game_key, LogPlace place);

    // One row; a row that cannot be written is said on stderr and the game goes on.
    void append(const AnswerRecord& record);
    // The file rows go to now.
    std::filesystem::path log_path() const { return file_.path(); }
    // Every row it can see (support/append_log.h).
    std::vector<std::string> texts() const { return file_.texts(); }

    // As the session log's (support/shared_session_logger.h).
    void take_over_left_rows() { file_.take_over_left_rows(); }
    void retry() { file_.retry(); }
    int waiting_rows() const { return file_.waiting_rows(); }

private:
    std::string game_key_;
    AppendLog file_;
};

}  // namespace logs
