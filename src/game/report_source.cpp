#include "game/report_source.h"

#include "gamedata/identity.h"
#include "logs/journal.h"
#include "logs/log_names.h"
#include "logs/shared_session_logger.h"
#include "report/figures.h"

namespace game {

namespace {

// Who played which session: one row per named session, beside the logs.
constexpr std::string_view PLAYERS_SUFFIX = "_players.csv";

}  // namespace

report::Vocabulary report_vocabulary() {
    report::Vocabulary vocabulary{std::string(gamedata::GAME_KEY), {}};
    for (const gamedata::Mood& mood : gamedata::MOODS)
        vocabulary.moods.push_back({std::string(mood.key), std::string(mood.label)});
    // The shape of a game (TOTAL_LEVELS and TRIALS_PER_LEVEL of the game's
    // settings, which this program does not link; a test holds them equal).
    vocabulary.levels = 20;
    vocabulary.questions_per_level = 5;
    // The check-up's (game/checkup.h).
    vocabulary.checkup_questions = 36;
    vocabulary.untrained_person = "grandfather";
    return vocabulary;
}

std::filesystem::path session_log_file(const std::filesystem::path& log_dir) {
    return log_dir / gamedata::session_log_name();
}

std::filesystem::path answer_log_file(const std::filesystem::path& log_dir) {
    return log_dir / gamedata::answer_log_name();
}

int waiting_rows_in(const std::filesystem::path& log_dir) {
    return logs::waiting_rows_in(log_dir, gamedata::session_log_name()) +
           logs::waiting_rows_in(log_dir, gamedata::answer_log_name());
}

std::filesystem::path players_file(const std::filesystem::path& log_dir) {
    return log_dir / (std::string(gamedata::GAME_KEY) + std::string(PLAYERS_SUFFIX));
}

std::filesystem::path residents_file(const std::filesystem::path& log_dir) {
    return log_dir / logs::residents_list_name(gamedata::GAME_KEY);
}

report::LocalTime report_time(std::chrono::system_clock::time_point when) {
    // The text is the logger's own, so it always reads back.
    return report::parse_local_time(logs::local_time_text(when)).value_or(report::LocalTime{});
}

report::Tally report_tally(report::PeriodChoice period, const report::LocalTime& now) {
    return report::Tally(report_vocabulary(), report::resolve_period(period, now.date));
}

std::string report_page(const report::Tally& tally, const report::LocalTime& now, std::string_view source,
                        int waiting_rows) {
    report::Summary summary = report::summarize(tally);
    summary.rows_waiting = waiting_rows;
    return report::report_html(summary, {now, std::string(source)});
}

std::string report_page(const report::LogTexts& texts, report::PeriodChoice period, const report::LocalTime& now,
                        int waiting_rows) {
    report::Tally tally = report_tally(period, now);
    report::read_logs(texts, tally);
    return report_page(tally, now, {}, waiting_rows);
}

}  // namespace game
