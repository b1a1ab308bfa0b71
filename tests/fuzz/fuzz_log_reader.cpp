// The staff report's log reader, figures and page on any bytes: the input is
// a first byte that sets the size of the chunks the files are handed over
// in, then the session log, the answer log and the players' file, split at
// NUL bytes. Whatever the files hold, the report is made, no text from them
// can open an element or close the summary's script element, and no line is
// both kept and skipped.
#include <algorithm>
#include <cstdint>

#include "fuzz_support.h"
#include "game/report_source.h"
#include "report/figures.h"
#include "report/summary_json.h"

namespace {

std::size_t count_of(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The text up to the next NUL byte, which is passed over.
std::string_view next_file(std::string_view& rest) {
    const std::size_t cut = std::min(rest.find('\0'), rest.size());
    const std::string_view file = rest.substr(0, cut);
    rest.remove_prefix(std::min(cut + 1, rest.size()));
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::size_t chunk = 1 + input.byte() % 16;
    std::string_view rest = input.rest();
    const auto lines = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n')) + 3;
    const std::string_view sessions = next_file(rest);
    const std::string_view answers = next_file(rest);
    const std::string_view players = next_file(rest);

    const report::LocalTime now = *report::parse_local_time("2025-03-14T10:30:00");
    report::Tally tally = game::report_tally(static_cast<report::PeriodChoice>(chunk % 3), now);
    report::LogReader reader(tally);
    for (const auto& [kind, text] : {std::pair{report::LogKind::players, players},
                                     std::pair{report::LogKind::sessions, sessions},
                                     std::pair{report::LogKind::answers, answers}}) {
        for (std::size_t at = 0; at < text.size(); at += chunk) reader.read(kind, text.substr(at, chunk));
        reader.end_of_file(kind);
    }
    long long players_kept = 0;
    for (const std::string& name : tally.names()) players_kept += name.empty() ? 0 : 1;
    long long answers_kept = 0;
    for (const report::AnswerTally& person : tally.people()) {
        for (const auto& [month, levels] : person.months) {
            for (const report::Count& level : levels) answers_kept += level.answers;
        }
    }
    // A name comes from a players row or from an answer row's last column, so
    // at least the names no answer row gave stand for players rows kept.
    const long long players_rows_kept = std::max(0LL, players_kept - answers_kept);
    FUZZ_CHECK(tally.sessions().size() +
                   static_cast<std::size_t>(answers_kept + players_rows_kept + tally.rows_skipped()) <=
               lines);

    const report::Summary summary = report::summarize(tally);
    for (const report::PersonFigures* figures : [&] {
             std::vector<const report::PersonFigures*> all{&summary.everyone};
             for (const report::PersonFigures& p : summary.people) all.push_back(&p);
             return all;
         }()) {
        FUZZ_CHECK(figures->correct <= figures->answers);
        long long shown = 0;
        for (const auto& mood : figures->per_mood) {
            FUZZ_CHECK(mood.correct <= mood.answers);
            shown += mood.answers;
        }
        FUZZ_CHECK(shown == figures->answer_rows);
        FUZZ_CHECK(!figures->chance_percent || (*figures->chance_percent >= 0 && *figures->chance_percent <= 50));
        // The statistics stay in their ranges, whatever the rows.
        for (const auto& mood : figures->per_mood) FUZZ_CHECK(!mood.hu || (*mood.hu >= 0 && *mood.hu <= 1));
        const report::ShareFigure& share = figures->answer_share;
        FUZZ_CHECK(share.answers == figures->answer_rows);
        FUZZ_CHECK(!share.ci95 || (0 <= share.ci95->low && share.ci95->low <= share.ci95->high && share.ci95->high <= 1));
        FUZZ_CHECK(!share.p_chance || (*share.p_chance >= 0 && *share.p_chance <= 1));
    }

    const std::string json = report::summary_json(summary);
    FUZZ_CHECK(json.find('<') == std::string::npos);
    const std::string html = game::report_page(tally, now, std::string(sessions.substr(0, 64)));
    FUZZ_CHECK(count_of(html, "<script") == 1);
    FUZZ_CHECK(count_of(html, "</script>") == 1);
    return 0;
}
