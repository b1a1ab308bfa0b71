// The staff report's log reader, figures and page on any bytes: the input is
// the session log and the answer log, split at the first NUL byte. Whatever
// the files hold, the report is made, no text from them can open an element
// or close the summary's script element, and no line is both kept and skipped.
#include <algorithm>
#include <cstdint>

#include "fuzz_support.h"
#include "game/report_source.h"
#include "report/report_html.h"
#include "report/summary_json.h"

namespace {

const report::Vocabulary VOCABULARY = game::report_vocabulary();

std::size_t count_of(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::string_view all = input.rest();
    const std::size_t cut = std::min(all.find('\0'), all.size());
    const std::string_view sessions = all.substr(0, cut);
    const std::string_view answers = cut < all.size() ? all.substr(cut + 1) : std::string_view();

    const report::LogData logs = report::read_logs(sessions, answers, VOCABULARY);
    const auto lines = static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 2;
    FUZZ_CHECK(logs.sessions.size() + logs.answers.size() + static_cast<std::size_t>(logs.rows_skipped) <= lines);

    const report::Summary summary = report::summarize(logs, VOCABULARY);
    FUZZ_CHECK(summary.correct <= summary.answers);
    long long shown = 0;
    for (const auto& mood : summary.per_mood) {
        FUZZ_CHECK(mood.correct <= mood.answers);
        shown += mood.answers;
    }
    FUZZ_CHECK(shown == summary.answer_rows);

    const std::string json = report::summary_json(summary);
    FUZZ_CHECK(json.find('<') == std::string::npos);
    const std::string html = report::report_html(summary, {"2025-03-14 10:30", std::string(sessions.substr(0, 64))});
    FUZZ_CHECK(count_of(html, "<script") == 1);
    FUZZ_CHECK(count_of(html, "</script>") == 1);
    return 0;
}
