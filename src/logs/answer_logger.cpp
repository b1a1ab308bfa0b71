/*
 * Turns each answer record into one CSV row and hands it to an AppendLog, which writes it or keeps
 * it waiting.
 */
#include "logs/answer_logger.h"

#include <type_traits>

#include "logs/log_names.h"

namespace logs {

std::string tenths_text(long long tenths) {
    // Without this, -5 would come out as "0.-5", since both the quotient and the remainder follow
    // the sign.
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
                                  r.correct ? "1" : "0", tenths_text(r.tenths), r.player, r.session,
                                  std::to_string(r.strength), r.mode};
    // Catches a column added without its field; the order is not checked, so keep it as in
    // ANSWER_LOG_COLUMNS.
    static_assert(std::extent_v<decltype(fields)> == ANSWER_LOG_FIELDS);
    std::string line;
    for (const std::string& field : fields) {
        if (!line.empty()) line += ',';
        line += formats::csv_field(field);
    }
    return line + "\r\n";
}

// game_key_ must stay declared before file_: both file names are built from it after the parameter
// was moved away.
AnswerLogger::AnswerLogger(std::string game_key, LogPlace place)
    : game_key_(std::move(game_key)),
      file_(answer_log_name(game_key_), answer_log_header(), std::move(place), "answer log",
            side_files_lock_name(game_key_)) {}

void AnswerLogger::append(const AnswerRecord& record) { file_.append(answer_log_line(game_key_, record)); }

}  // namespace logs
