#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A session cut short leaves its "stopped" row in its copy's journal, kept
// after every answer. A cut between an answer's row and the journal's next
// version leaves the journal one answer behind the answer log; at the next
// start the row is made again from the journal and the session's answer
// rows (found by its id), so that its counts are the answers the log holds.
namespace logs {

// The ends of the answer logs (the last ANSWER_TAIL_BYTES of each), read
// once, when the first row asks for them: a start may take over many rows.
class AnswerTails {
public:
    explicit AnswerTails(std::vector<std::filesystem::path> answer_logs) : logs_(std::move(answer_logs)) {}

    // The session row `line` (CR LF included) with its right and wrong
    // answers, score and end brought up to the answer rows of `session`.
    // The row as it was when no answer row of the session is found.
    std::string stopped_row(std::string_view line, std::string_view session);

private:
    std::vector<std::filesystem::path> logs_;
    std::vector<std::string> tails_;  // whole lines only
    bool read_ = false;
};

// How far back from each answer log's end the session's rows are looked for:
// tens of thousands of answers, far more than come between a session's last
// answer and the next start on a centre's shared folder.
inline constexpr long long ANSWER_TAIL_BYTES = 8LL << 20;

}  // namespace logs
