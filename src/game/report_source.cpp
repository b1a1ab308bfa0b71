#include "game/report_source.h"

#include "content/identity.h"
#include "report/figures.h"
#include "report/log_reader.h"
#include "support/journal.h"

namespace game {

report::Vocabulary report_vocabulary() {
    report::Vocabulary vocabulary{std::string(content::GAME_KEY), {}};
    for (const content::Mood& mood : content::MOODS)
        vocabulary.moods.push_back({std::string(mood.key), std::string(mood.label)});
    return vocabulary;
}

std::filesystem::path session_log_file(const std::filesystem::path& log_dir) {
    return log_dir / content::session_log_name();
}

std::filesystem::path answer_log_file(const std::filesystem::path& log_dir) {
    return log_dir / content::answer_log_name();
}

int waiting_rows_in(const std::filesystem::path& log_dir) {
    return support::waiting_rows_in(log_dir, content::session_log_name()) +
           support::waiting_rows_in(log_dir, content::answer_log_name());
}

std::string report_page(std::string_view session_log, std::string_view answer_log, std::string_view generated_at,
                        std::string_view source, int waiting_rows) {
    const report::Vocabulary vocabulary = report_vocabulary();
    report::Summary summary = report::summarize(report::read_logs(session_log, answer_log, vocabulary), vocabulary);
    summary.rows_waiting = waiting_rows;
    // 2025-03-14T10:30:00 reads as 2025-03-14 10:30.
    std::string when(generated_at.substr(0, 16));
    if (when.size() > 10 && when[10] == 'T') when[10] = ' ';
    return report::report_html(summary, {when, std::string(source)});
}

}  // namespace game
